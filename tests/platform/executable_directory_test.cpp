// ExecutableDirectory and EndProgram.
#include <filesystem>

#include "platform/core/program_end.h"
#include "platform_test.h"

#ifndef _WIN32
#include <unistd.h>

#include <cstdlib>
#endif

namespace {

#ifdef _WIN32
constexpr char kTestProgram[] = "platform_tests.exe";
#else
constexpr char kTestProgram[] = "platform_tests";
#endif

TEST(ExecutableDirectoryTest, IsTheTestBinarysDirectoryWithoutATrailingSeparator) {
  const std::string directory = ExecutableDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_NE(directory.back(), '/');
  EXPECT_NE(directory.back(), '\\');
  // The game appends "/" and a file name.
  EXPECT_TRUE(std::filesystem::exists(directory + "/" + kTestProgram)) << directory;
#ifndef _WIN32
  EXPECT_EQ(directory, std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
#endif
}

#ifndef _WIN32
// The installed game is started through a relative link from another folder;
// its cues lie beside the real file. The test above, run through such a link
// from the link's folder, must still find this program's folder.
TEST(ExecutableDirectoryTest, ThroughALinkIsTheRealFilesDirectory) {
  namespace fs = std::filesystem;
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const fs::path folder =
      fs::path(testing::TempDir()) / ("linked-program-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::create_symlink(fs::relative(program, folder), folder / "linked");
  const std::string command =
      "cd '" + folder.string() + "' && ./linked --gtest_filter=" +
      "ExecutableDirectoryTest.IsTheTestBinarysDirectoryWithoutATrailingSeparator >/dev/null";
  const int status = std::system(command.c_str());
  fs::remove_all(folder);
  EXPECT_EQ(status, 0) << command;
}
#endif

TEST(EndProgramTest, ThrowsProgramEndedWithTheStatus) {
  try {
    EndProgram(7);
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.status, 7);
  }
}

}  // namespace
