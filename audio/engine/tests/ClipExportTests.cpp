// Writing a clip out with the engine's own wave-file writer (no driver is
// loaded here, so its file system is not asked): the output file is let go
// when the export ends, whether it succeeded or failed part way.
#include "audio/engine/tests/ClipTestSupport.h"

#include "audio/engine/entry/AudErrors.h"

namespace {

using ClipExportTest = ClipTest;

TEST_F(ClipExportTest, TheOutputFileIsClosedAfterEveryExport)
{
  struct Case
  {
    const char* name;
    bool unreadable;  // the clip's samples cannot be read
    int result;
  };
  const Case cases[] = {{"whole", false, 1}, {"unreadable", true, 0}};
  for (const Case& c : cases) {
    CAudEvent* clip = RampClip(std::string(c.name) + "-source.wav", 100, 5000);
    if (c.unreadable) {
      // The region starts at its file's end, so reading its samples fails
      // after the output file was created and its format written.
      clip->GetImp()->GetRegion(0).SetOffset(5000);
    }
    const std::string out = DataFile(std::string(c.name) + "-out.wav");
    AudClearHR();
    EXPECT_EQ(c.result, clip->ExportRiffWave(out.c_str())) << c.name;
    if (!c.result) {
      EXPECT_EQ(AUD_E_READ, theAudHR) << c.name;
    }
    // A failed export leaves the partly written file, but not open.
    EXPECT_TRUE(PictureTestFileExists(out)) << c.name;
    EXPECT_TRUE(DeleteFileA(out.c_str())) << c.name << ": error " << GetLastError();
  }
}

}  // namespace
