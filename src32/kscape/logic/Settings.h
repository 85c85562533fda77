// The settings file "kscape.ini", section "Options", and the two values
// whose text holds several numbers: the window placement and the zoom state.
#pragma once

#include <string>

namespace kscape {

class Settings {
public:
    explicit Settings(std::string path) : m_path(std::move(path)) {}

    // The whole stored text, however long (a key list written at exit can
    // be longer than any fixed buffer); the default when absent.
    std::string ReadText(const char* key, const char* defaultText = "") const;
    int ReadInt(const char* key, int defaultValue) const;
    bool WriteText(const char* key, const std::string& text) const;
    bool WriteInt(const char* key, int value) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The screen figures that bring a window left off-screen back into view.
struct ScreenMetrics {
    int width = 0;
    int height = 0;
    int vScrollWidth = 0;
    int captionHeight = 0;
    int frameHeight = 0;
};

ScreenMetrics CurrentScreenMetrics();

// Parses a "Placement" text; false (nothing changed) when it is empty.
bool ParsePlacement(const char* text, const ScreenMetrics& screen,
                    int& show, int& left, int& top, int& width, int& height);

bool ReadPlacement(const Settings& settings, int& show, int& left, int& top,
                   int& width, int& height);
void WritePlacement(const Settings& settings, int show, int left, int top,
                    int right, int bottom);

const int kMinKeyWidth = 3;
const int kMaxKeyWidth = 45;

// Parses a "ZoomState" text over the current values; the key width ends
// within kMinKeyWidth..kMaxKeyWidth whatever was stored.
void ParseZoomState(const char* text, int& keyWidth, int& scroll);

void ReadZoomState(const Settings& settings, int& keyWidth, int& scroll);
void WriteZoomState(const Settings& settings, int keyWidth, int scroll);

} // namespace kscape
