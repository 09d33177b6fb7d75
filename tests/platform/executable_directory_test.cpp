// ExecutableDirectory and EndProgram.
#include <filesystem>

#include "platform/program_end.h"
#include "platform_test.h"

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

TEST(EndProgramTest, ThrowsProgramEndedWithTheStatus) {
  try {
    EndProgram(7);
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.status, 7);
  }
}

}  // namespace
