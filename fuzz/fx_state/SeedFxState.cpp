// Writes the seed corpus of the effect state's fuzz target into the folder
// given as the first argument: the states of songs whose effects are made
// the way the bridge tests make them (none, the tests' sample, the sample
// with a plug-in the fuzz target's factory does not have, every loop and
// several inserts in use), and the sample with a loop index beyond the
// song's loops.
#include <string>
#include <vector>

#include "fuzz/support/SeedMain.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/tests/FxStateSample.h"
#include "seqeng/tests/FxTestFactory.h"
#include "util/tests/FileTestFolder.h"
#include "util/tests/GlobalMemFile.h"

namespace {

// Plug-in 4 is installed here but not in the fuzz target's factory.
const int kMissing = 4;

void Add(IFxChain* chain, int plugIn, const char* name, const std::string& state)
{
  const FxPlugInInfo info = FxTest::PlugInInfo(plugIn, name);
  const int at = chain->GetCount();
  if (chain->Insert(at, &info))
    static_cast<FxTest::Chain*>(chain)->At(at)->state = state;
}

IFxChain* InsertChain(CSeq* song, int track, int value)
{
  IFxInsert* insert = nullptr;
  IFxChain* chain = nullptr;
  CTrack::Create(song, track)->GetFxInsert(&insert, &chain, 1);
  insert->SetValue(value);
  return chain;
}

void WithMissingPlugIn(CSeq* song)
{
  FxTest::BuildSampleEffects(song);
  IFxChain* chain = nullptr;
  song->GetFxLoop(1, nullptr, &chain, 0);
  Add(chain, kMissing, "Not here", "delta");
  Add(InsertChain(song, 7, 1), kMissing, "Not here", "epsilon");
}

void EverySlot(CSeq* song)
{
  for (int i = 0; i < CSeqAudBridge::GetFxLoopCount(); ++i) {
    IFxLoop* loop = nullptr;
    IFxChain* chain = nullptr;
    song->GetFxLoop(i, &loop, &chain, 1);
    loop->SetPostFader(i & 1);
    loop->SetReturnChannel(i);
    for (int n = 0; n <= i; ++n)
      Add(chain, 1 + n % 3, "Echo", std::string(static_cast<size_t>(1 + 40 * n), static_cast<char>('a' + i)));
  }
  const std::string binary("\0\x01\xFF\x7F\xFF\xFF\xFF\x7F", 8);
  Add(InsertChain(song, 1, -1), 2, "Chorus", binary);
  IFxChain* two = InsertChain(song, 2, 0);
  Add(two, 3, "Reverb", std::string(300, 'r'));
  Add(two, 1, "Echo", "x");
  InsertChain(song, 40, 5); // an insert without plug-ins is not written
  Add(InsertChain(song, 255, 2147483646), 3, "Reverb", "last");
}

class CSeedWriter
{
public:
  explicit CSeedWriter(const std::string& folder) : m_folder(folder)
  {
    m_factory.installed.insert(kMissing);
    CSeqAudBridge::UseFxFactory(&m_factory);
  }
  ~CSeedWriter() { CSeqAudBridge::UseAudioEngineFxFactory(); }
  CSeedWriter(const CSeedWriter&) = delete;
  CSeedWriter& operator=(const CSeedWriter&) = delete;

  // The state of a new song after build; empty when it cannot be written.
  std::vector<unsigned char> State(void (*build)(CSeq*))
  {
    std::vector<unsigned char> image;
    CSeq* song = CSeq::Create();
    if (!song)
      return image;
    if (build)
      build(song);
    CGlobalMemFile file;
    if (song->GetSeqAudBridge()->WriteFxState(file.File()))
      image = file.Bytes(file.File().GetPosition());
    CSeq::Destroy(song);
    return image;
  }

  bool Write(const char* name, const std::vector<unsigned char>& image)
  {
    return !image.empty() && CTestFolder::WriteBytes(m_folder + name, std::string(image.begin(), image.end()));
  }

private:
  std::string m_folder;
  FxTest::Factory m_factory;
};

bool WriteSeeds(const std::string& folder)
{
  CSeedWriter seeds(folder);
  const std::vector<unsigned char> sample = seeds.State(FxTest::BuildSampleEffects);
  std::vector<unsigned char> beyond = sample;
  if (!beyond.empty())
    beyond[0] = 9; // the index of loop 1
  return seeds.Write("none", seeds.State(nullptr)) && seeds.Write("sample", sample) &&
         seeds.Write("missing-plug-in", seeds.State(WithMissingPlugIn)) &&
         seeds.Write("every-slot", seeds.State(EverySlot)) && seeds.Write("loop-beyond-the-song", beyond);
}

} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_fx_state", WriteSeeds);
}
