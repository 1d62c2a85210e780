// The editor's toolbar pictures: every name the template panel uses exists, glyphs are real
// glyphs (neither empty nor solid), backgrounds are opaque, and no picture is a copy of another.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "uikit/uikit.h"
#include "wavsmith/ui/icons.h"

namespace {

const char *const kGlyphNames[] = {"MM_5",  "MM_6",  "MM_11", "MM_13", "MM_16", "MM_17", "MM_18", "MM_19",
                                   "MM_27", "MM_28", "MM_31", "MM_32", "MM_33", "MM_34", "MM_35", "MM_36",
                                   "MM_37", "MM_38", "MM_39", "MM_40", "MM_42", "MM_43"};
const char *const kBackgroundNames[] = {"MM_25", "MM_26", "CANVAS", "OSN1"};

std::map<std::string, IconImage> ByName() {
    std::map<std::string, IconImage> out;
    for (IconImage &icon : DrawWavsmithIcons()) {
        EXPECT_EQ(out.count(icon.name), 0u) << "drawn twice: " << icon.name;
        out[icon.name] = std::move(icon);
    }
    return out;
}

unsigned Alpha(std::uint32_t argb) { return argb >> 24; }

}  // namespace

TEST(WavsmithIcons, EveryGlyphIsA16PixelGlyphWithInkAndTransparency) {
    const auto icons = ByName();
    for (const char *name : kGlyphNames) {
        SCOPED_TRACE(name);
        auto it = icons.find(name);
        ASSERT_NE(it, icons.end());
        const IconImage &icon = it->second;
        EXPECT_EQ(icon.width, 16);
        EXPECT_EQ(icon.height, 16);
        ASSERT_EQ(icon.argb.size(), 16u * 16u);
        int ink = 0, clear = 0;
        for (std::uint32_t p : icon.argb) {
            if (Alpha(p) >= 128) ++ink;
            if (Alpha(p) == 0) ++clear;
            // Fully transparent pixels carry no colour, so scaling cannot bleed a hidden colour.
            if (Alpha(p) == 0) {
                EXPECT_EQ(p, 0u);
            }
        }
        // A glyph needs visible strokes and free background: a thin line across the square
        // already covers 16 pixels, an empty or solid square fails one of the two.
        EXPECT_GE(ink, 16);
        EXPECT_GE(clear, 32);
    }
}

TEST(WavsmithIcons, BackgroundsAreOpaqueAndOnDiffersFromOff) {
    const auto icons = ByName();
    for (const char *name : kBackgroundNames) {
        SCOPED_TRACE(name);
        auto it = icons.find(name);
        ASSERT_NE(it, icons.end());
        const IconImage &icon = it->second;
        EXPECT_EQ(icon.height, 23);   // one toolbar row
        ASSERT_EQ(icon.argb.size(), static_cast<std::size_t>(icon.width) * icon.height);
        for (std::uint32_t p : icon.argb) ASSERT_EQ(Alpha(p), 255u);
    }
    // The switched-on background must be told apart at a glance: compare mean colours.
    auto mean = [&](const char *name, int shift) {
        const IconImage &icon = icons.at(name);
        double sum = 0;
        for (std::uint32_t p : icon.argb) sum += (p >> shift) & 0xFF;
        return sum / icon.argb.size();
    };
    const double distance = std::fabs(mean("CANVAS", 16) - mean("OSN1", 16)) +
                            std::fabs(mean("CANVAS", 8) - mean("OSN1", 8)) +
                            std::fabs(mean("CANVAS", 0) - mean("OSN1", 0));
    EXPECT_GT(distance, 100.0);
}

TEST(WavsmithIcons, NoPictureIsACopyOfAnother) {
    std::map<std::vector<std::uint32_t>, std::string> seen;
    for (const IconImage &icon : DrawWavsmithIcons()) {
        auto [it, fresh] = seen.emplace(icon.argb, icon.name);
        EXPECT_TRUE(fresh) << icon.name << " is the same picture as " << it->second;
    }
}

TEST(WavsmithIcons, RegisteredPicturesReachPictureControls) {
    RegisterWavsmithIcons();
    static std::vector<CtrlDef> controls;
    std::vector<const char *> names(std::begin(kGlyphNames), std::end(kGlyphNames));
    names.insert(names.end(), std::begin(kBackgroundNames), std::end(kBackgroundNames));
    int id = 0;
    for (const char *name : names) {
        ++id;
        CtrlDef def{id, CTRL_PICTURE, name, "", 0, 20 * id, 16, 16, nullptr};
        def.image = name;
        controls.push_back(def);
    }
    static Resource resource{"icons_test.uir", {PanelDef{1, "IMAGES", "", 0, 0, 700, 40, nullptr, controls}}, {}};
    RegisterResource(&resource);
    const int panel = LoadPanel(0, "icons_test.uir", 1);
    ASSERT_GT(panel, 0);
    for (const CtrlDef &def : controls) {
        SCOPED_TRACE(def.constName);
        int bitmap = 0;
        ASSERT_EQ(GetCtrlBitmap(panel, def.id, 0, &bitmap), 0);
        EXPECT_GT(bitmap, 0);
        DiscardBitmap(bitmap);
    }
    DiscardPanel(panel);
}
