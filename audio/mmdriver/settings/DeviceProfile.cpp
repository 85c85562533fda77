// Reading and writing the lines of a device profile.
#include "audio/mmdriver/settings/DeviceProfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int ParseProfileKey(const char* text, int i, DeviceProfile* rows)
{
  // A key of at most 3 keeps i + 4 within the eight rows.
  if (!rows || i < 0 || i >= DeviceProfileKeys)
    return 0;
  long values[10];
  int read = 0;
  const char* p = text ? text : "";
  while (read < 10) {
    while (*p == ' ' || *p == '\t' || *p == ',')
      ++p;
    if (!*p)
      break;
    char* end = nullptr;
    long value = std::strtol(p, &end, 10);
    if (end == p)
      break;  // not a number: the rest takes its defaults
    values[read++] = value;
    p = end;
  }
  const long defaults[10] = {8192, DeviceProfile::SizeBytes, -1, DeviceProfile::OffsetDmaBlocks,
                             0, 0, 0, 0, 0, 0};
  // Runs upwards so that the stereo values are complete before the mono values copy them. For
  // "4096 2", read is 2: values 2 and 3 become -1 and 3, values 4 to 7 become 4096, 2, -1, 3, and
  // both flags 0. The zeros at places 4 to 7 of the defaults are never used.
  for (int v = read; v < 10; ++v) {
    // The mono row's four values copy the stereo row's.
    values[v] = (v >= 4 && v < 8) ? values[v - 4] : defaults[v];
  }
  DeviceProfile& stereo = rows[i];
  DeviceProfile& mono = rows[i + 4];
  stereo.dmaSize = values[0];
  stereo.dmaUnit = static_cast<int>(values[1]);
  stereo.offset = values[2];
  stereo.offsetUnit = static_cast<int>(values[3]);
  mono.dmaSize = values[4];
  mono.dmaUnit = static_cast<int>(values[5]);
  mono.offset = values[6];
  mono.offsetUnit = static_cast<int>(values[7]);
  stereo.fullDuplex = static_cast<int>(values[8]);
  mono.fullDuplex = static_cast<int>(values[9]);
  return read;
}

void FormatProfileKey(const DeviceProfile* rows, int i, char* buffer, int size)
{
  if (!buffer || size <= 0)
    return;
  // Ends the text before the checks, so that a null block or a bad key leaves an empty string
  // rather than old contents.
  buffer[0] = '\0';
  if (!rows || i < 0 || i >= DeviceProfileKeys)
    return;
  const DeviceProfile& s = rows[i];
  const DeviceProfile& m = rows[i + 4];
  // The order must stay that of the values in ParseProfileKey, which reads this line back by place
  // alone.
  std::snprintf(buffer, size, "%ld %d %ld %d %ld %d %ld %d %d %d", s.dmaSize, s.dmaUnit,
                s.offset, s.offsetUnit, m.dmaSize, m.dmaUnit, m.offset, m.offsetUnit,
                s.fullDuplex, m.fullDuplex);
}
