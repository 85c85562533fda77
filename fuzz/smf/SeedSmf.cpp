// Writes the seed corpus of the MIDI file readers' fuzz target into the
// folder given as the first argument: small Standard MIDI Files of formats
// 0, 1 and 2 (notes with running status, every channel message, meta events
// of every kind the reader knows, system-exclusive messages whole, in
// packets and as escapes, an RPN run, SMPTE time division, a longer header
// and an unknown chunk), and RIFF RMID files around two of them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz/support/SeedMain.h"
#include "util/tests/FileTestFolder.h"

namespace {

typedef std::vector<uint8_t> Bytes;

void Append(Bytes& to, const Bytes& bytes)
{
  to.insert(to.end(), bytes.begin(), bytes.end());
}

Bytes BigEndian(uint32_t value, int count)
{
  Bytes bytes;
  for (int i = count - 1; i >= 0; --i)
    bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return bytes;
}

Bytes LittleEndian32(uint32_t value)
{
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

// A variable-length quantity: 7 bits a byte, the high bit on all but the
// last.
Bytes VarLen(uint32_t value)
{
  Bytes bytes{static_cast<uint8_t>(value & 0x7F)};
  while (value >>= 7)
    bytes.insert(bytes.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
  return bytes;
}

Bytes Chunk(const char* id, const Bytes& body)
{
  Bytes chunk(id, id + 4);
  Append(chunk, BigEndian(static_cast<uint32_t>(body.size()), 4));
  Append(chunk, body);
  return chunk;
}

// The events of a track: each added with its delta time.
class CTrackBody
{
public:
  CTrackBody& Event(uint32_t delta, std::initializer_list<uint8_t> bytes)
  {
    Append(m_bytes, VarLen(delta));
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
  }
  CTrackBody& Meta(uint32_t delta, uint8_t type, const Bytes& data)
  {
    Append(m_bytes, VarLen(delta));
    m_bytes.push_back(0xFF);
    m_bytes.push_back(type);
    Append(m_bytes, VarLen(static_cast<uint32_t>(data.size())));
    Append(m_bytes, data);
    return *this;
  }
  CTrackBody& Text(uint32_t delta, uint8_t type, const std::string& text)
  {
    return Meta(delta, type, Bytes(text.begin(), text.end()));
  }
  // A system-exclusive event (F0) or an escape or continuation (F7): the
  // length, then the bytes.
  CTrackBody& Sysx(uint32_t delta, uint8_t status, const Bytes& data)
  {
    Append(m_bytes, VarLen(delta));
    m_bytes.push_back(status);
    Append(m_bytes, VarLen(static_cast<uint32_t>(data.size())));
    Append(m_bytes, data);
    return *this;
  }
  Bytes Chunk()
  {
    Meta(0, 0x2F, {});
    return ::Chunk("MTrk", m_bytes);
  }

private:
  Bytes m_bytes;
};

Bytes Header(int format, int tracks, uint16_t division, int extra = 0)
{
  Bytes body = BigEndian(static_cast<uint32_t>(format), 2);
  Append(body, BigEndian(static_cast<uint32_t>(tracks), 2));
  Append(body, BigEndian(division, 2));
  body.resize(body.size() + static_cast<size_t>(extra), 0);
  return ::Chunk("MThd", body);
}

Bytes File(const Bytes& header, std::initializer_list<Bytes> tracks)
{
  Bytes file = header;
  for (const Bytes& track : tracks)
    Append(file, track);
  return file;
}

// Tempo, meter, key, the song's texts and a marker.
CTrackBody& Conductor(CTrackBody& track)
{
  return track.Meta(0, 0x51, {0x07, 0xA1, 0x20})
    .Meta(0, 0x58, {0x03, 0x02, 0x18, 0x08})
    .Meta(0, 0x59, {0xFE, 0x00})
    .Text(0, 0x03, "Seed song")
    .Text(0, 0x02, "(c) nobody")
    .Meta(0, 0x54, {0x60, 0x00, 0x03, 0x00, 0x00})
    .Text(240, 0x06, "Verse")
    .Meta(0, 0x51, {0x06, 0x1A, 0x80})
    .Meta(120, 0x58, {0x06, 0x03, 0x24, 0x08})
    .Meta(0, 0x59, {0x03, 0x01});
}

// Notes with running status (a velocity of 0 ends one), and every other
// channel message once.
CTrackBody& Music(CTrackBody& track, uint8_t channel)
{
  const uint8_t on = static_cast<uint8_t>(0x90 | channel);
  return track.Event(0, {static_cast<uint8_t>(0xC0 | channel), 5})
    .Event(0, {static_cast<uint8_t>(0xB0 | channel), 0, 1})
    .Event(0, {0x20, 2})
    .Event(0, {static_cast<uint8_t>(0xC0 | channel), 19})
    .Event(0, {on, 60, 100})
    .Event(0, {64, 90})
    .Event(60, {60, 0})
    .Event(0, {static_cast<uint8_t>(0x80 | channel), 64, 64})
    .Event(0, {static_cast<uint8_t>(0xA0 | channel), 60, 30})
    .Event(10, {static_cast<uint8_t>(0xD0 | channel), 40})
    .Event(10, {static_cast<uint8_t>(0xE0 | channel), 0x00, 0x50})
    .Event(0, {0x7F, 0x7F})
    .Event(10, {static_cast<uint8_t>(0xB0 | channel), 7, 100})
    .Event(0, {10, 20})
    .Text(5, 0x05, "la")
    .Text(0, 0x01, "a text")
    .Event(5, {on, 67, 80})
    .Event(480, {67, 0});
}

Bytes FormatZero()
{
  CTrackBody track;
  Conductor(track);
  Music(track, 0).Sysx(0, 0xF0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).Text(0, 0x04, "Piano");
  return File(Header(0, 1, 120), {track.Chunk()});
}

Bytes FormatOne()
{
  CTrackBody conductor, first, second;
  Conductor(conductor);
  Music(first.Text(0, 0x03, "Lead").Meta(0, 0x20, {0}).Meta(0, 0x21, {1}), 0);
  // An RPN run (pitch-bend range), a message in two packets and an escape.
  Music(second.Text(0, 0x03, "Bass"), 9)
    .Event(0, {0xB9, 101, 0})
    .Event(0, {100, 0})
    .Event(0, {6, 12})
    .Event(0, {38, 0})
    .Sysx(10, 0xF0, {0x41, 0x10, 0x42, 0x12})
    .Sysx(5, 0xF7, {0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})
    .Sysx(5, 0xF7, {0xF3, 0x01})
    .Text(0, 0x7F, "seq-specific");
  return File(Header(1, 3, 480), {conductor.Chunk(), first.Chunk(), second.Chunk()});
}

Bytes FormatTwo()
{
  CTrackBody a, b;
  Conductor(a);
  Music(a, 1);
  Music(b.Meta(0, 0x51, {0x0F, 0x42, 0x40}), 2);
  return File(Header(2, 2, 96), {a.Chunk(), b.Chunk()});
}

// 25 frames a second, 40 ticks a frame.
Bytes Smpte()
{
  CTrackBody track;
  Music(track, 3);
  return File(Header(0, 1, 0xE728), {track.Chunk()});
}

// A header two bytes longer than the six the reader needs, a track and an
// unknown chunk after it.
Bytes Unusual()
{
  CTrackBody track;
  Music(track, 4);
  return File(Header(1, 1, 192, 2), {track.Chunk(), Chunk("XFIH", {1, 2, 3})});
}

Bytes RiffChunk(const char* id, const Bytes& body)
{
  Bytes chunk(id, id + 4);
  Append(chunk, LittleEndian32(static_cast<uint32_t>(body.size())));
  Append(chunk, body);
  if (body.size() & 1)
    chunk.push_back(0);
  return chunk;
}

Bytes Rmid(const Bytes& midi, bool withInfo)
{
  Bytes form{'R', 'M', 'I', 'D'};
  if (withInfo)
    Append(form, RiffChunk("LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 5, 0, 0, 0, 'S', 'e', 'e', 'd', 0, 0}));
  Append(form, RiffChunk("data", midi));
  return RiffChunk("RIFF", form);
}

bool WriteSeeds(const std::string& folder)
{
  const struct
  {
    const char* name;
    Bytes bytes;
  } seeds[] = {
    {"format-0.mid", FormatZero()},
    {"format-1.mid", FormatOne()},
    {"format-2.mid", FormatTwo()},
    {"smpte.mid", Smpte()},
    {"unusual-chunks.mid", Unusual()},
    {"format-0.rmi", Rmid(FormatZero(), false)},
    {"format-1-with-info.rmi", Rmid(FormatOne(), true)},
  };
  bool ok = true;
  for (const auto& seed : seeds)
    ok = ok && CTestFolder::WriteBytes(folder + seed.name, std::string(seed.bytes.begin(), seed.bytes.end()));
  return ok;
}

} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_smf", WriteSeeds);
}
