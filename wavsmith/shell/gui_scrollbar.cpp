// Scroll bar on a uikit graph used as a pixel drawing surface: the x axis runs 0 .. width and the
// y axis 0 .. height (upwards), so plotted coordinates are pixels. The graph's press, move,
// release and key events drive the bar; the record lives in a registry keyed by an id, and the
// graph's callback data points at it.
#include "shell/gui_scrollbar.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "uikit/graph.h"
#include "uikit/graph_internal.h"
#include "uikit/uikit.h"

namespace wavsmith {

namespace {

constexpr uint32_t kFlagVertical = 1u;
constexpr uint32_t kFlagProportional = 2u;
constexpr int kRepeatDelayMs = 500;   // a held region repeats only after this pause...
constexpr int kRepeatStepMs = 50;     // ...then one step per this interval, whatever the loop's rate

struct ScrollBarInfo {
  uint32_t flags = kFlagProportional;
  int panel = 0, control = 0;
  int height = 16, width = 120;
  int colour = 0xC0C0C0;
  uint32_t page = 10;
  uint32_t minimum = 0, maximum = 100;
  uint32_t value = 0;
  int thumbHigh = -1, thumbLow = -1;
  ScrollBarCallback owner = nullptr;
  void *callbackData = nullptr;
  int region = kRegionNone;
  double trackLength = 0;
  double thumbStart = 0;
  int clickOffset = 0;
  int64_t pressTime = 0;
  int64_t nextRepeat = 0;   // time of the next auto-repeat step
  int valid = 1;
  std::recursive_mutex lock;
  // Run-time side: the id in the registry, the graph widget, the last mouse position over the
  // bar (pixels from the control's top-left) and whether the press hit a region.
  int id = 0;
  QPointer<QWidget> widget;
  int mouseX = 1, mouseY = 1;
  bool pressed = false;

  bool Vertical() const { return (flags & kFlagVertical) != 0; }
  int Along() const { return Vertical() ? height : width; }
};

using InfoPtr = std::shared_ptr<ScrollBarInfo>;

std::map<int, InfoPtr> &Registry() {
  static std::map<int, InfoPtr> r;
  return r;
}
int gNextId = 1;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The control still carries this record's graph.
bool Alive(const ScrollBarInfo &s) {
  return s.valid != 0 && !s.widget.isNull() && CtrlWidget(s.panel, s.control) == s.widget.data();
}

// Drops records whose control is gone (discarded with its panel or on its own).
void Purge() {
  auto &r = Registry();
  for (auto it = r.begin(); it != r.end();) {
    if (!Alive(*it->second)) {
      it->second->valid = 0;
      it = r.erase(it);
    } else {
      ++it;
    }
  }
}

// GetScrollBarPtr: the record of a live scroll bar, or null.
InfoPtr GetScrollBarPtr(int panel, int control) {
  void *data = nullptr;
  if (CtrlWidget(panel, control) == nullptr) return nullptr;
  if (GetCtrlAttribute(panel, control, ATTR_CALLBACK_DATA, &data) < 0 || data == nullptr) return nullptr;
  for (auto &kv : Registry()) {
    if (kv.second.get() == data) {
      if (!Alive(*kv.second) || kv.second->panel != panel || kv.second->control != control) return nullptr;
      return kv.second;
    }
  }
  return nullptr;
}

InfoPtr FindById(int id) {
  auto it = Registry().find(id);
  if (it == Registry().end()) return nullptr;
  if (!Alive(*it->second)) {
    it->second->valid = 0;
    Registry().erase(it);
    return nullptr;
  }
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// Drawing

struct Edges {
  int light, dark;
};

// GetHiliteAndShade: per colour component c, light = 0xC0 | (c >> 2), dark = 3 * (c >> 2).
Edges GetHiliteAndShade(int colour) {
  int light = 0, dark = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = (colour >> shift) & 0xFF;
    light |= (0xC0 | (c >> 2)) << shift;
    dark |= (3 * (c >> 2)) << shift;
  }
  return {light, dark};
}

// Drawing helpers in bar coordinates: `a` along the bar (pixels from the left, or upwards from the
// bottom for a vertical bar) and `b` across it.
struct Painter {
  const ScrollBarInfo &s;
  bool ok = true;

  void Point(double a, double b, double *x, double *y) const {
    if (s.Vertical()) {
      *x = b;
      *y = a;
    } else {
      *x = a;
      *y = b;
    }
  }
  void Line(double a1, double b1, double a2, double b2, int colour) {
    double x1, y1, x2, y2;
    Point(a1, b1, &x1, &y1);
    Point(a2, b2, &x2, &y2);
    if (PlotLine(s.panel, s.control, x1, y1, x2, y2, colour) < 0) ok = false;
  }
  void Rect(double a1, double b1, double a2, double b2, int colour) {
    double x1, y1, x2, y2;
    Point(a1, b1, &x1, &y1);
    Point(a2, b2, &x2, &y2);
    if (PlotRectangle(s.panel, s.control, x1, y1, x2, y2, colour, colour) < 0) ok = false;
  }
  // Raised (or sunken) box between a1 and a2 along the bar, across its whole thickness.
  void Box(double a1, double a2, bool sunken, const Edges &e) {
    const double across = s.Vertical() ? s.width : s.height;
    const int first = sunken ? e.dark : e.light, second = sunken ? e.light : e.dark;
    if (s.Vertical()) {
      // Light edge left and top, dark right and bottom (y grows upwards: top = larger a).
      Line(a1, 0, a2, 0, first);
      Line(a2, 0, a2, across, first);
      Line(a1, across - 1, a2, across - 1, second);
      Line(a1, 0, a1, across, second);
    } else {
      Line(a1, across - 1, a2, across - 1, first);
      Line(a1, 0, a1, across, first);
      Line(a1, 1, a2, 1, second);
      Line(a2, 0, a2, across, second);
    }
  }
};

// DrawButtonArrow: 7 rows, a stem 3 pixels wide and 3 rows long, then a head 7, 5, 3, 1 wide,
// pointing to the start of the bar (left or up) or to its end (right or down).
void DrawButtonArrow(Painter &p, double centreA, double centreB, bool pointsToStart, bool vertical) {
  // Rows run along the bar; the tip is at the end the arrow points to.
  const int widths[7] = {3, 3, 3, 7, 5, 3, 1};
  // For a vertical bar "start" is the top, which is the larger a.
  const int dir = (pointsToStart != vertical) ? -1 : 1;
  for (int row = 0; row < 7; ++row) {
    const double a = centreA + dir * (row - 3);
    const double half = (widths[row] - 1) / 2.0;
    p.Line(a, centreB - half, a, centreB + half + 0.5, 0x000000);
  }
}

void DrawUpButton(Painter &p, const ScrollBarInfo &s, const Edges &e) {
  // The decrement button: left end, or top end of a vertical bar.
  const double across = s.Vertical() ? s.width : s.height;
  const bool sunken = s.region == kRegionDecButton;
  double a1, a2, sep;
  if (s.Vertical()) {
    a1 = s.height - 15;
    a2 = s.height;
    sep = a1;
  } else {
    a1 = 0;
    a2 = 15;
    sep = a2;
  }
  p.Box(a1, a2, sunken, e);
  p.Line(sep, 0, sep, across, 0x000000);
  DrawButtonArrow(p, (a1 + a2) / 2, across / 2, true, s.Vertical());
}

void DrawDownButton(Painter &p, const ScrollBarInfo &s, const Edges &e) {
  const double across = s.Vertical() ? s.width : s.height;
  const bool sunken = s.region == kRegionIncButton;
  double a1, a2, sep;
  if (s.Vertical()) {
    a1 = 0;
    a2 = 16;
    sep = a2;
  } else {
    a1 = s.width - 16;
    a2 = s.width;
    sep = a1;
  }
  p.Box(a1, a2, sunken, e);
  p.Line(sep, 0, sep, across, 0x000000);
  DrawButtonArrow(p, (a1 + a2) / 2, across / 2, false, s.Vertical());
}

// Thumb geometry for the present value; edges -1 when there is no thumb.
void ComputeThumb(ScrollBarInfo &s) {
  s.thumbLow = s.thumbHigh = -1;
  s.trackLength = 0;
  const uint32_t range = s.maximum > s.minimum ? s.maximum - s.minimum : 0;
  const uint32_t visible = std::min(s.page, range);
  double length = static_cast<double>(s.Along()) - 33;
  if (range == 0 || visible == 0 || length <= 0) return;
  int h = 8;
  if (s.flags & kFlagProportional)
    h = std::max(8, static_cast<int>(std::lround(length * visible / range / 2)));
  length -= 2.0 * h;
  if (length < 0) length = 0;
  s.trackLength = length;
  s.thumbStart = (s.Vertical() ? 17 : 15) + h;
  const double f = s.value <= s.minimum ? 0.0 : static_cast<double>(s.value - s.minimum) / range;
  int centre;
  if (s.Vertical()) {
    centre = static_cast<int>(std::lround(s.height - s.thumbStart - f * length));
    centre = std::clamp(centre, h + 16, std::max(h + 16, s.height - 17 - h));
  } else {
    centre = static_cast<int>(std::lround(s.thumbStart + f * length));
    centre = std::clamp(centre, h + 15, std::max(h + 15, s.width - 18 - h));
  }
  s.thumbLow = centre - h;
  s.thumbHigh = centre + h;
}

void DrawScrollBarThumb(Painter &p, ScrollBarInfo &s, const Edges &e) {
  ComputeThumb(s);
  if (s.thumbLow < 0) return;
  const double across = s.Vertical() ? s.width : s.height;
  p.Rect(s.thumbLow, 0, s.thumbHigh, across, s.colour);
  p.Box(s.thumbLow, s.thumbHigh, false, e);
}

int DrawScrollBar(ScrollBarInfo &s) {
  DeleteGraphPlot(s.panel, s.control, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  Painter p{s};
  const Edges e = GetHiliteAndShade(s.colour);
  if (PlotRectangle(s.panel, s.control, 0, 0, s.width, s.height, s.colour, s.colour) < 0) p.ok = false;
  DrawUpButton(p, s, e);
  DrawDownButton(p, s, e);
  DrawScrollBarThumb(p, s, e);
  RefreshGraph(s.panel, s.control);
  return p.ok ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// Hit test and value changes

// Position along the bar of a point given in pixels from the control's top-left.
int AlongOf(const ScrollBarInfo &s, int x, int y) { return s.Vertical() ? s.height - y : x; }

int DoHitTest(const ScrollBarInfo &s, int p) {
  if (s.thumbLow < 0) return kRegionNone;
  if (s.Vertical()) {
    if (p > s.height - 17) return kRegionDecButton;
    if (p < 16) return kRegionIncButton;
  } else {
    if (p < 15) return kRegionDecButton;
    if (p > s.width - 18) return kRegionIncButton;
  }
  if (p >= s.thumbLow && p <= s.thumbHigh) return kRegionThumb;
  if (p < s.thumbLow) return s.Vertical() ? kRegionPageInc : kRegionPageDec;
  return s.Vertical() ? kRegionPageDec : kRegionPageInc;
}

int GetThumbClickOffsetFromMiddle(const ScrollBarInfo &s, int p) {
  if (s.thumbLow < 0) return 0;
  return (s.thumbLow + s.thumbHigh) / 2 - p;
}

uint32_t ClampValue(const ScrollBarInfo &s, int64_t v) {
  if (v < static_cast<int64_t>(s.minimum)) return s.minimum;
  if (v > static_cast<int64_t>(s.maximum)) return s.maximum;
  return static_cast<uint32_t>(v);
}

// SetScrollBarValue on behalf of the user: clamp, ask the owner (non-zero vetoes), store, redraw.
void SetScrollBarValue(ScrollBarInfo &s, int64_t proposed, int code) {
  uint32_t v = ClampValue(s, proposed);
  if (s.owner != nullptr) {
    int value = static_cast<int>(v);
    if (s.owner(s.panel, s.control, code, s.callbackData, value, &value) != 0) return;
    // Clamped as a signed number: an adjustment below the minimum stays at the minimum.
    v = ClampValue(s, value);
  }
  s.value = v;
  DrawScrollBar(s);
}

// UpdateScrollBarPosition: the action of region r; buttons and pages act only while the mouse is
// still over r.
void UpdateScrollBarPosition(ScrollBarInfo &s, int r) {
  const int p = AlongOf(s, s.mouseX, s.mouseY);
  if (r != kRegionThumb && DoHitTest(s, p) != r) return;
  const int64_t value = s.value;
  switch (r) {
    case kRegionDecButton: SetScrollBarValue(s, value - 1, kScrollLineDec); break;
    case kRegionIncButton: SetScrollBarValue(s, value + 1, kScrollLineInc); break;
    case kRegionPageDec: SetScrollBarValue(s, value - static_cast<int64_t>(s.page), kScrollPageDec); break;
    case kRegionPageInc: SetScrollBarValue(s, value + static_cast<int64_t>(s.page), kScrollPageInc); break;
    case kRegionThumb: {
      if (s.thumbLow < 0) return;
      const double centre = static_cast<double>(p + s.clickOffset);
      double f = 0;
      if (s.trackLength > 0)
        f = s.Vertical() ? (s.height - s.thumbStart - centre) / s.trackLength
                         : (centre - s.thumbStart) / s.trackLength;
      f = std::clamp(f, 0.0, 1.0);
      const double range = static_cast<double>(s.maximum) - static_cast<double>(s.minimum);
      const int64_t nv = static_cast<int64_t>(s.minimum + range * f);
      if (nv != value) SetScrollBarValue(s, nv, kScrollThumb);
      break;
    }
    default: break;
  }
}

// End of an operation: the owner hears code 6 and may set any value, stored as it is.
void EndOperation(ScrollBarInfo &s) {
  if (s.owner == nullptr) return;
  int value = static_cast<int>(s.value);
  s.owner(s.panel, s.control, kScrollEnd, s.callbackData, value, &value);
  if (static_cast<uint32_t>(value) != s.value) {
    s.value = static_cast<uint32_t>(value);
    DrawScrollBar(s);
  }
}

// ScrollBarDeferredCall: auto-repeat while a region is held. It re-posts itself and, once more
// than 500 ms have passed since the press, repeats the region's action at a steady pace an
// operator can follow (the event loop turns far faster). A discarded bar ends it.
void ScrollBarDeferredCall(void *data) {
  const int id = static_cast<int>(reinterpret_cast<intptr_t>(data));
  InfoPtr s = FindById(id);
  if (!s || s->region == kRegionNone) return;
  PostDeferredCall(ScrollBarDeferredCall, data);
  const int64_t now = NowMs();
  if (now < s->nextRepeat) return;
  UpdateScrollBarPosition(*s, s->region);
  // A stalled loop resumes the pace instead of catching up with a burst of steps.
  s->nextRepeat = std::max(s->nextRepeat + kRepeatStepMs, now + 1);
}

// Presses and releases arrive in pixels from the panel's client area; the bar works in pixels
// from its own top-left (pointer moves already come that way).
void MouseFromPanel(ScrollBarInfo &s, int panelY, int panelX) {
  int top = 0, left = 0;
  GetCtrlAttribute(s.panel, s.control, ATTR_TOP, &top);
  GetCtrlAttribute(s.panel, s.control, ATTR_LEFT, &left);
  s.mouseX = panelX - left;
  s.mouseY = panelY - top;
}

// GraphCallback: the graph's events, with the record's lock held.
int GraphCallback(int panel, int control, int event, void *, int eventData1, int eventData2) {
  InfoPtr keep = GetScrollBarPtr(panel, control);
  if (!keep) return 0;
  ScrollBarInfo &s = *keep;
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  switch (event) {
    case EVENT_LEFT_CLICK: {
      MouseFromPanel(s, eventData1, eventData2);
      if (s.region != kRegionNone) return 1;
      const int p = AlongOf(s, s.mouseX, s.mouseY);
      s.pressTime = NowMs();
      s.nextRepeat = s.pressTime + kRepeatDelayMs + 1;
      s.region = DoHitTest(s, p);
      s.pressed = s.region != kRegionNone;
      if (!s.pressed) return 1;
      s.clickOffset = GetThumbClickOffsetFromMiddle(s, p);
      if (s.region == kRegionDecButton || s.region == kRegionIncButton) DrawScrollBar(s);
      UpdateScrollBarPosition(s, s.region);
      if (s.region != kRegionThumb && s.region != kRegionNone)
        PostDeferredCall(ScrollBarDeferredCall, reinterpret_cast<void *>(static_cast<intptr_t>(s.id)));
      return 1;
    }
    case EVENT_MOUSE_POINTER_MOVE:
      s.mouseX = eventData2;
      s.mouseY = eventData1;
      if (s.region == kRegionThumb) UpdateScrollBarPosition(s, kRegionThumb);
      return 1;
    case EVENT_LEFT_CLICK_UP: {
      MouseFromPanel(s, eventData1, eventData2);
      const bool was = s.pressed;
      s.pressed = false;
      s.region = kRegionNone;
      DrawScrollBar(s);
      if (was) EndOperation(s);
      return 1;
    }
    case EVENT_KEYPRESS: {
      const int key = eventData1;
      if (key == VAL_TAB_VKEY || key == (VAL_TAB_VKEY | VAL_SHIFT_MODIFIER)) return 0;
      const int64_t value = s.value;
      switch (key) {
        case VAL_UP_ARROW_VKEY: SetScrollBarValue(s, value - 1, kScrollLineDec); break;
        case VAL_DOWN_ARROW_VKEY: SetScrollBarValue(s, value + 1, kScrollLineInc); break;
        case VAL_PAGE_UP_VKEY: SetScrollBarValue(s, value - static_cast<int64_t>(s.page), kScrollPageDec); break;
        case VAL_PAGE_DOWN_VKEY: SetScrollBarValue(s, value + static_cast<int64_t>(s.page), kScrollPageInc); break;
        case VAL_HOME_VKEY: SetScrollBarValue(s, s.minimum, kScrollThumb); break;
        case VAL_END_VKEY: SetScrollBarValue(s, s.maximum, kScrollThumb); break;
        default: return 1;
      }
      EndOperation(s);
      return 1;
    }
    default:
      return 0;
  }
}

// Size and axes of the surface: pixels in both directions.
void ApplySize(ScrollBarInfo &s) {
  SetCtrlAttribute(s.panel, s.control, ATTR_WIDTH, s.width);
  SetCtrlAttribute(s.panel, s.control, ATTR_HEIGHT, s.height);
  SetAxisScalingMode(s.panel, s.control, VAL_XAXIS, VAL_MANUAL, 0.0, static_cast<double>(s.width));
  SetAxisScalingMode(s.panel, s.control, VAL_LEFT_YAXIS, VAL_MANUAL, 0.0, static_cast<double>(s.height));
}

// CreateScrollBarInfo: the record, the graph configured as a drawing surface, its callback.
InfoPtr CreateScrollBarInfo(int panel, int control, bool vertical, int width, int height, int colour,
                            ScrollBarCallback owner, void *callbackData) {
  auto s = std::make_shared<ScrollBarInfo>();
  s->flags = kFlagProportional | (vertical ? kFlagVertical : 0u);
  s->panel = panel;
  s->control = control;
  s->width = width;
  s->height = height;
  s->colour = colour;
  s->owner = owner;
  s->callbackData = callbackData;
  s->widget = CtrlWidget(panel, control);
  s->id = gNextId++;
  std::lock_guard<std::recursive_mutex> guard(s->lock);
  SetCtrlAttribute(panel, control, ATTR_GRAPH_AXES_VISIBLE, 0);
  SetCtrlAttribute(panel, control, ATTR_LABEL_VISIBLE, 0);
  SetCtrlAttribute(panel, control, ATTR_PLOT_BGCOLOR, 0);
  SetCtrlAttribute(panel, control, ATTR_ENABLE_ZOOM_AND_PAN, 0);
  SetCtrlAttribute(panel, control, ATTR_NUM_CURSORS, 0);
  InstallCtrlCallback(panel, control, GraphCallback, s.get());
  ApplySize(*s);
  Registry()[s->id] = s;
  return s;
}

// DiscardScrollBarInfo: invalid, out of the registry, the graph without callback.
void DiscardScrollBarInfo(const InfoPtr &s) {
  std::lock_guard<std::recursive_mutex> guard(s->lock);
  s->valid = 0;
  Registry().erase(s->id);
  if (CtrlWidget(s->panel, s->control) == s->widget.data() && !s->widget.isNull())
    InstallCtrlCallback(s->panel, s->control, nullptr, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int ScrollBar_Create(int panel, int top, int left, int vertical, ScrollBarCallback callback, void *callbackData) {
  Purge();
  const int control = NewCtrl(panel, CTRL_GRAPH, "scroll bar", top, left);
  if (control < 0) return -1;
  InfoPtr s = CreateScrollBarInfo(panel, control, vertical != 0, vertical ? 16 : 120, vertical ? 120 : 16,
                                  0xC0C0C0, callback, callbackData);
  std::lock_guard<std::recursive_mutex> guard(s->lock);
  if (DrawScrollBar(*s) < 0) {
    DiscardScrollBarInfo(s);
    DiscardCtrl(panel, control);
    return -1;
  }
  return control;
}

int ScrollBar_ConvertFromGraph(int panel, int control, ScrollBarCallback callback, void *callbackData) {
  Purge();
  QWidget *w = CtrlWidget(panel, control);
  if (w == nullptr || !uikit_graph::IsGraphWidget(w)) return kScrollNotAGraph;
  if (GetScrollBarPtr(panel, control)) return kScrollNotABar;
  int width = 0, height = 0, bg = 0xC0C0C0;
  GetCtrlAttribute(panel, control, ATTR_WIDTH, &width);
  GetCtrlAttribute(panel, control, ATTR_HEIGHT, &height);
  GetCtrlAttribute(panel, control, ATTR_PLOT_BGCOLOR, &bg);
  const bool vertical = width <= height;
  if (vertical) {
    width = std::max(width, 16);
    height = std::max(height, 64);
  } else {
    width = std::max(width, 64);
    height = std::max(height, 16);
  }
  InfoPtr s = CreateScrollBarInfo(panel, control, vertical, width, height, bg & 0xFFFFFF, callback, callbackData);
  std::lock_guard<std::recursive_mutex> guard(s->lock);
  if (DrawScrollBar(*s) < 0) {
    DiscardScrollBarInfo(s);
    return -1;
  }
  return control;
}

int ScrollBar_RevertToGraph(int panel, int control) {
  InfoPtr s = GetScrollBarPtr(panel, control);
  if (!s) return kScrollNotABar;
  SetCtrlAttribute(panel, control, ATTR_PLOT_BGCOLOR, s->colour);
  DeleteGraphPlot(panel, control, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  DiscardScrollBarInfo(s);
  return control;
}

int ScrollBar_SetAttribute(int panel, int control, int attribute, int value) {
  InfoPtr keep = GetScrollBarPtr(panel, control);
  if (!keep) return kScrollNotABar;
  ScrollBarInfo &s = *keep;
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  const uint32_t u = static_cast<uint32_t>(value);
  switch (attribute) {
    case kScrollAttrValue:
      if (u < s.minimum || u > s.maximum) return kScrollBadValue;
      s.value = u;
      break;
    case kScrollAttrPageSize: s.page = u; break;
    case kScrollAttrMinimum:
      if (!(u < s.maximum)) return kScrollBadValue;
      s.minimum = u;
      break;
    case kScrollAttrMaximum:
      if (!(u > s.minimum)) return kScrollBadValue;
      s.maximum = u;
      break;
    case kScrollAttrColour:
      if (value < 0 || value > 0xFFFFFF) return kScrollBadValue;
      s.colour = value;
      break;
    case kScrollAttrWidth:
      if (value < (s.Vertical() ? 16 : 64) || value > 32767) return kScrollBadValue;
      s.width = value;
      ApplySize(s);
      break;
    case kScrollAttrHeight:
      if (value < (s.Vertical() ? 64 : 16) || value > 32767) return kScrollBadValue;
      s.height = value;
      ApplySize(s);
      break;
    case kScrollAttrVertical: {
      const bool vertical = value != 0;
      if (vertical == s.Vertical()) return 0;
      s.flags ^= kFlagVertical;
      std::swap(s.width, s.height);
      ApplySize(s);
      break;
    }
    case kScrollAttrProportional: {
      const bool proportional = value != 0;
      if (proportional == ((s.flags & kFlagProportional) != 0)) return 0;
      s.flags ^= kFlagProportional;
      break;
    }
    default: return kScrollBadAttribute;
  }
  DrawScrollBar(s);
  return 0;
}

int ScrollBar_GetAttribute(int panel, int control, int attribute, int *value) {
  InfoPtr keep = GetScrollBarPtr(panel, control);
  if (!keep) return kScrollNotABar;
  ScrollBarInfo &s = *keep;
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  int v = 0;
  switch (attribute) {
    case kScrollAttrValue: v = static_cast<int>(s.value); break;
    case kScrollAttrPageSize: v = static_cast<int>(s.page); break;
    case kScrollAttrMinimum: v = static_cast<int>(s.minimum); break;
    case kScrollAttrMaximum: v = static_cast<int>(s.maximum); break;
    case kScrollAttrColour: v = s.colour; break;
    case kScrollAttrWidth: v = s.width; break;
    case kScrollAttrHeight: v = s.height; break;
    case kScrollAttrVertical: v = s.Vertical() ? 1 : 0; break;
    case kScrollAttrProportional: v = (s.flags & kFlagProportional) ? 1 : 0; break;
    default: return kScrollBadAttribute;
  }
  if (value != nullptr) *value = v;
  return 0;
}

int ScrollBar_Update(int panel, int control) {
  InfoPtr keep = GetScrollBarPtr(panel, control);
  if (!keep) return kScrollNotABar;
  std::lock_guard<std::recursive_mutex> guard(keep->lock);
  keep->clickOffset = 0;
  UpdateScrollBarPosition(*keep, kRegionThumb);
  return 0;
}

int ScrollBar_Inspect(int panel, int control, ScrollBarView *view) {
  InfoPtr s = GetScrollBarPtr(panel, control);
  if (!s || view == nullptr) return kScrollNotABar;
  view->region = s->region;
  view->thumbLow = s->thumbLow;
  view->thumbHigh = s->thumbHigh;
  view->width = s->width;
  view->height = s->height;
  view->vertical = s->Vertical() ? 1 : 0;
  view->mouseX = s->mouseX;
  view->mouseY = s->mouseY;
  return 0;
}

}  // namespace wavsmith
