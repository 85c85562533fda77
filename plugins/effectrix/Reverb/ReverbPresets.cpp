/*
 * Holds the rooms as constant rows whose position is the preset index, so reordering them changes
 * what an index selects; the -1 high-pass corner lies outside the engine's usable range.
 */
#include "plugins/effectrix/Reverb/ReverbPresets.h"

const CReverbPreset theReverbPresets[8] = {
    {3, 0, 0.3, 17, 0.61, 0.95, -1, 8000},     // Room
    {4, 2, 0.35, 17, 0.63, 0.93, -1, 8075},    // Unplugged
    {5, 1, 0.42, 19, 0.65, 0.92, -1, 8075},    // Club
    {6, 1, 0.57, 23, 0.5, 0.9, -1, 10000},     // Concert
    {7, 2, 0.82, 40, 0.75, 0.87, -1, 12000},   // Symphonic
    {8, 1, 0.97, 53, 0.88, 0.8, -1, 10000},    // Arena
    {9, 2, 1.85, 21, 0.95, 0.78, -1, 10000},   // Ambient
    {10, 2, 5.0, 24, 0.99, 0.05, -1, 10000},   // Cosmos
};
