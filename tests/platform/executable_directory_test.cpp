// ExecutableDirectory and EndProgram.
#include <filesystem>

#include "platform/program_end.h"
#include "platform_test.h"

namespace {

TEST(ExecutableDirectoryTest, IsTheTestBinarysDirectoryWithoutATrailingSlash) {
  const std::string directory = ExecutableDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.front(), '/');
  EXPECT_NE(directory.back(), '/');
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(directory, self.parent_path().string());
  EXPECT_TRUE(std::filesystem::exists(directory + "/" + self.filename().string()));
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
