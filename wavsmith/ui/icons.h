// Pictures of the editor's toolbar items and toolbar backgrounds, drawn in code.
//
// RegisterWavsmithIcons() puts every picture into the uikit image registry under the name the
// picture controls of the template panel IMAGES refer to (MM_5, MM_37, CANVAS, ...). Call it
// once after InitCVIRTEEx and before loading the panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IconImage {
    std::string name;                 // registry name, e.g. "MM_37"
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // width * height pixels, row by row, 0xAARRGGBB
};

// Draws every picture (no registration; plain code).
std::vector<IconImage> DrawWavsmithIcons();

// Draws every picture and registers it with RegisterImage.
void RegisterWavsmithIcons();
