#include "src32/wnx/shell/ports/FirstRunPortChoice.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/midiport/MidiPortProtocol.h"

namespace {

// ALSA's "Midi Through" port passes what it gets on to nobody unless
// something is connected to it: a new user hears nothing from it.
bool isPassThrough(const std::string& name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("midi through") != std::string::npos;
}

// The two synthesizers with the most voices among those that pass, in that
// order; the earlier device wins a tie.
template <class Keep>
void appendTwoLargestSynths(const std::vector<OutputDeviceFacts>& devices, Keep keep, std::vector<std::string>* out)
{
    const OutputDeviceFacts* first = nullptr;
    const OutputDeviceFacts* second = nullptr;
    for (const OutputDeviceFacts& d : devices)
    {
        if (d.mapper || !d.internalSynth || !keep(d))
            continue;
        if (!first || d.voices > first->voices)
        {
            second = first;
            first = &d;
        }
        else if (!second || d.voices > second->voices)
            second = &d;
    }
    if (first)
        out->push_back(first->name);
    if (second)
        out->push_back(second->name);
}

} // namespace

bool IsPortDriverOutput(const char* name)
{
    if (!name)
        return false;
    for (const char* ours : vlwmidi::kCaptureOutNames)
        if (std::strcmp(name, ours) == 0)
            return true;
    return false;
}

std::vector<std::string> ChooseFirstRunOutputs(const std::vector<OutputDeviceFacts>& devices)
{
    std::vector<std::string> order;
    appendTwoLargestSynths(devices, [](const OutputDeviceFacts& d) { return !d.portDriver; }, &order);
    if (order.empty())
    {
        for (const OutputDeviceFacts& d : devices)
            if (!d.mapper && !d.portDriver && !isPassThrough(d.name))
            {
                order.push_back(d.name);
                break;
            }
    }
    appendTwoLargestSynths(devices, [](const OutputDeviceFacts& d) { return d.portDriver; }, &order);
    return order;
}
