// The front panel's user-interface resource "krtz.uir": every panel and the menu bar of the main
// panel, authored in Russian. English labels come from krtz_english.lwl.
#include "krtz_uir.h"

#include "uikit/resource_helpers.h"
#include "uikit/uikit.h"

namespace krtz {
namespace {

// Used only by MakeSheet, as the text colour of the sheet's caption.
constexpr int kDarkBlue = 0x000080;

using uikit_res::Ctrl;
using uikit_res::Int;
using uikit_res::Num;

// The label stays empty; the message itself goes in text. Height defaults to 18.
CtrlDef Text(int id, const char *name, const char *text, int top, int left, int width, int height = 18) {
  CtrlDef c = Ctrl(id, CTRL_TEXT_MSG, name, "", top, left, width, height);
  c.text = text;
  return c;
}

// The label is passed to Ctrl and also stored as text.
CtrlDef Button(int id, const char *name, const char *label, int top, int left, int width, int height,
               const char *callback) {
  CtrlDef c = Ctrl(id, CTRL_COMMAND_BUTTON, name, label, top, left, width, height, callback);
  c.text = label;
  return c;
}

// Toggles always get height 22.
CtrlDef Toggle(int id, const char *name, const char *label, int top, int left, int width, const char *callback) {
  return Ctrl(id, CTRL_TOGGLE_BUTTON, name, label, top, left, width, 22, callback);
}

// value is the starting selection. In this file it is always one of the item values, for example
// 666 for the type rings.
CtrlDef Ring(int id, const char *name, const char *label, int top, int left, int width, std::vector<RingItemDef> items,
             double value, const char *callback) {
  CtrlDef c = Ctrl(id, CTRL_RING, name, label, top, left, width, 20, callback);
  c.items = std::move(items);
  c.value = value;
  return c;
}

// An 18 x 18 LED with mode 0, the same mode that Indicator sets. Callback defaults to none.
CtrlDef Led(int id, const char *name, const char *label, int top, int left, const char *callback = nullptr) {
  CtrlDef c = Ctrl(id, CTRL_LED, name, label, top, left, 18, 18, callback);
  c.mode = 0;
  return c;
}

// Takes a finished control and only changes its mode, so any Int or Num can be wrapped.
CtrlDef Indicator(CtrlDef c) {
  c.mode = 0;
  return c;
}

// Every timer gets the name "TimerGen", no geometry, and starts disabled. The AFG timer uses
// interval 0.05 and the AWG timer 0.1.
CtrlDef Timer(int id, const char *callback, double interval) {
  CtrlDef c = Ctrl(id, CTRL_TIMER, "TimerGen", "", 0, 0, 0, 0, callback);
  c.interval = interval;
  c.enabled = 0;
  return c;
}

// A state label of a channel ("Воспроизведение", "Ожидание - ...").
CtrlDef StateLabel(int id, int top, int left) {
  // A 170 x 20 string field with mode 0, holding a single space rather than an empty text.
  CtrlDef c = Ctrl(id, CTRL_STRING, "LedGen", "", top, left, 170, 20);
  c.mode = 0;
  c.text = " ";
  c.bgColor = 0x000000;  // idle: the colour the stop and the idle state give it
  return c;
}

// Control positions inside a type panel (490 x 125): four columns, two rows, label above.
int Col(int i) { return 8 + 120 * i; }
// For example, Col(2) = 8 + 240 = 248 and Row(1) = 20 + 52 = 72. Col(3) = 368 plus a 110-wide
// field ends at 478, inside the 490 width.
int Row(int i) { return 20 + 52 * i; }

// ------------------------------------------------------------------------------------------
// MP: the main panel: instrument address, temperatures, service buttons, channel buttons.
PanelDef MakeMP() {
  // Arguments in order: id, name, title, top, left, width, height, close callback, controls.
  PanelDef p{MP, "MP", "КРТЗ", 50, 400, 560, 220, "CloseCallback", {}};
  auto &c = p.controls;
  // The USB and VEXCASE captions are created hidden.
  c.push_back(Text(MP_USB, "USB", "usb", 12, 250, 60));
  c.back().visible = 0;
  c.push_back(Text(MP_VEXCASE, "VEXCASE", "vexcase", 12, 250, 80));
  c.back().visible = 0;
  // The address captions of a VXI carrier are wider than their fields: the fields keep them apart.
  c.push_back(Indicator(Int(MP_I, "I", "Интерфейс", 30, 10, 70, 0, 0, 32767, "W1")));
  c.push_back(Indicator(Int(MP_K, "K", "Крейт", 30, 95, 60, 0, -32768, 32767, "W1")));
  c.push_back(Indicator(Int(MP_S, "S", "Слот", 30, 170, 60, 0, -32768, 32767, "W1")));
  c.push_back(Indicator(Int(MP_Mez, "Mez", "Мезонин", 30, 245, 70, 0, -32768, 32767, "W1")));
  // The LED and the address fields share the callback W1.
  c.push_back(Led(MP_LED, "LED", "Выбран", 30, 330, "W1"));
  // Num adds increment and precision after the maximum. Both temperatures read -100 .. 200 in
  // steps of 0.1, with one decimal.
  c.push_back(Indicator(Num(MP_Tc, "Tc", "Tк, °C", 30, 415, 60, 0, -100, 200, 0.1, 1)));
  c.push_back(Indicator(Num(MP_Tp, "Tp", "Tп, °C", 30, 485, 65, 0, -100, 200, 0.1, 1)));
  // Ring item values 0 and 1; starts at 0.
  c.push_back(Ring(MP_GenerOC, "GenerOC", "Опорная частота", 80, 10, 150,
                   {{"Внутренняя", 0}, {"Внешняя", 1}}, 0, "CtrlGenOC"));
  c.push_back(Button(MP_DisplPafg, "DisplPafg", "Канал ГФ", 80, 180, 110, 26, "DisplayCHAFG"));
  c.push_back(Button(MP_DisplPawg, "DisplPawg", "Канал ГСПФ", 80, 300, 110, 26, "DisplayCHAWG"));
  c.push_back(Button(MP_RESET, "RESET", "Сброс", 130, 10, 100, 26, "ResetCallback"));
  c.push_back(Toggle(MP_SELFTEST, "SELFTEST", "Самоконтроль", 130, 120, 120, "SelfTestCallback"));
  c.push_back(Toggle(MP_TestOKoff, "TestOKoff", "Проверка ОК", 130, 250, 120, "CallbackTestOKoff"));
  // Editable, range 0 .. 5, with no callback of its own.
  c.push_back(Int(MP_typeOKoff, "typeOKoff", "Проверка", 130, 380, 60, 0, 0, 5));
  c.push_back(Led(MP_LedResultTest, "LedResultTest", "Отказ", 130, 460, "W1"));
  // Only this LED has its own text colour.
  c.back().textColor = 0xFF0000;
  // Both exit buttons call the same callback, CloseCallback1.
  c.push_back(Button(MP_CLOSE, "CLOSE", "Выход", 180, 340, 100, 26, "CloseCallback1"));
  c.push_back(Button(MP_CLOSE_2, "CLOSE_2", "Закрыть", 180, 450, 100, 26, "CloseCallback1"));
  return p;
}

PanelDef MakeSI() {
  // No close callback for this panel; its CLOSE button uses ClosePanelCallback.
  PanelDef p{SI, "SI", "Список инструментов", 120, 420, 470, 240, nullptr, {}};
  // The list box spans left 10 to 460, the edge the last header reaches.
  CtrlDef list = Ctrl(SI_LIST, CTRL_LIST_BOX, "LIST", "", 30, 10, 450, 150, "SelList");
  p.controls.push_back(list);
  // One header over each column of the items.
  const struct {
    int id;
    const char *name, *text;
  } heads[] = {{SI_HEAD_MODEL, "HEAD_MODEL", "Модуль"}, {SI_HEAD_INTF, "HEAD_INTF", "Интерф."},
               {SI_HEAD_CRATE, "HEAD_CRATE", "Крейт"},  {SI_HEAD_LA, "HEAD_LA", "Лог.адр."},
               {SI_HEAD_SLOT, "HEAD_SLOT", "Слот"},     {SI_HEAD_MEZ, "HEAD_MEZ", "Мезонин"}};
  // Six passes, one per entry of heads.
  for (int k = 0; k < 6; ++k) {
    // Each header starts where its column's text starts: list left 10, plus the text inset, plus
    // the column offset.
    const int left = 10 + kInstrListTextInset + kInstrListColumns[k];
    // A header ends 4 pixels before the next column; the last one runs to the list's right edge,
    // 10 + 450 = 460.
    const int right = k < 5 ? 10 + kInstrListTextInset + kInstrListColumns[k + 1] - 4 : 10 + 450;
    p.controls.push_back(Text(heads[k].id, heads[k].name, heads[k].text, 10, left, right - left));
  }
  p.controls.push_back(Button(SI_OK, "OK", "Выбрать", 200, 240, 100, 26, "SI_ok"));
  p.controls.push_back(Button(SI_CLOSE, "CLOSE", "Закрыть", 200, 350, 100, 26, "ClosePanelCallback"));
  return p;
}

PanelDef MakeABOUT() {
  // The ABOUT panel is 520 wide, with four read-only string rows 44 pixels apart.
  PanelDef p{ABOUT, "ABOUT", "Версии", 150, 420, 520, 230, nullptr, {}};
  // All four fields are read-only (mode 0), 500 wide, and start with an empty text.
  auto string = [](int id, const char *name, const char *label, int top) {
    CtrlDef c = Ctrl(id, CTRL_STRING, name, label, top, 10, 500, 20);
    c.mode = 0;
    c.text = "";
    return c;
  };
  p.controls.push_back(string(ABOUT_SOFT_VERSION, "SOFT_VERSION", "Управляющая панель", 20));
  p.controls.push_back(string(ABOUT_DEV_VERSION, "DEV_VERSION", "Модуль", 64));
  p.controls.push_back(string(ABOUT_DRVR_VERSION, "DRVR_VERSION", "Драйвер", 108));
  p.controls.push_back(string(ABOUT_CERT_MSG, "CERT_MSG", "Метрологически значимая часть", 152));
  p.controls.push_back(Button(ABOUT_CLOSE, "CLOSE", "Закрыть", 190, 410, 100, 26, "ClosePanelCallback"));
  return p;
}

PanelDef MakeSTAT_INSTR() {
  PanelDef p{STAT_INSTR, "STAT_INSTR", "Состояние инструмента", 150, 420, 420, 200, nullptr, {}};
  // A read-only text box, 400 x 140, with a close button below it at 162.
  CtrlDef box = Ctrl(STAT_INSTR_STATE, CTRL_TEXT_BOX, "STATE", "", 10, 10, 400, 140);
  box.mode = 0;
  box.text = "";
  p.controls.push_back(box);
  p.controls.push_back(Button(STAT_INSTR_CLOSE, "CLOSE", "Закрыть", 162, 310, 100, 26, "ClosePanelCallback"));
  return p;
}

PanelDef MakeADC() {
  PanelDef p{ADC, "ADC", "АЦП", 150, 420, 360, 140, nullptr, {}};
  // Channels 0 .. 7.
  p.controls.push_back(Int(ADC_CommADC, "CommADC", "Канал", 24, 10, 70, 0, 0, 7));
  p.controls.push_back(Ring(ADC_StADC, "StADC", "Режим", 24, 100, 100, {{"Выключен", 0}, {"Включен", 1}}, 0,
                            nullptr));
  // A read-only voltage: -100 .. 100, step 0.001, four decimals.
  p.controls.push_back(Indicator(Num(ADC_VoltADC, "VoltADC", "Напряжение, В", 24, 220, 120, 0, -100, 100, 0.001, 4)));
  p.controls.push_back(Button(ADC_ReadADC, "ReadADC", "Измерить", 100, 140, 100, 26, "CallbackADC"));
  p.controls.push_back(Button(ADC_CLOSE, "CLOSE", "Закрыть", 100, 250, 100, 26, "ClosePanelCallback"));
  return p;
}

PanelDef MakepnDDS() {
  PanelDef p{pnDDS, "pnDDS", "Регистры DDS", 150, 420, 560, 140, nullptr, {}};
  // The nine column widths add up to 60 + 8 x 50 = 460, inside the 540-wide table.
  CtrlDef table = Ctrl(pnDDS_DateDDS, CTRL_TABLE, "DateDDS", "", 10, 10, 540, 50);
  table.columns = {"Адрес", "Б7", "Б6", "Б5", "Б4", "Б3", "Б2", "Б1", "Б0"};
  table.columnWidths = {60, 50, 50, 50, 50, 50, 50, 50, 50};
  // One register: its 16-bit address and its eight bytes.
  table.rows = 1;
  // One range per column in the same order: the address takes 0 .. 65535, each byte 0 .. 255.
  table.cellRanges = {{0, 65535}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}};
  p.controls.push_back(table);
  // The write and read buttons both act on the one table row.
  p.controls.push_back(Button(pnDDS_WriteDDS, "WriteDDS", "Записать", 100, 230, 100, 26, "CallbackWriteDDS"));
  p.controls.push_back(Button(pnDDS_ReadDDS, "ReadDDS", "Прочитать", 100, 340, 100, 26, "CallbackReadDDS"));
  p.controls.push_back(Button(pnDDS_CLOSE, "CLOSE", "Закрыть", 100, 450, 100, 26, "ClosePanelCallback"));
  return p;
}

// Items of the start-source ring of both channels: 0 needs no start level.
std::vector<RingItemDef> StartSources() {
  // Values 0 .. 2. TriggerControls creates the level caption and field hidden, so a panel starts
  // without a level.
  return {{"Программный", 0}, {"Внешний, фронт", 1}, {"Внешний, спад", 2}};
}

// The blocks both channel panels have: the tab strip above the tabs, the output fields, the gain,
// the trigger and the external input. Their ids come from the channel's table of control ids,
// which the callbacks use too; where the blocks lie on each panel is in the channel's layout.
struct At {
  // A top/left position in pixels on a channel panel.
  int top, left;
};
// Holds a reference to the channel's id table, so both layouts and the callbacks read the same
// ids.
struct ChannelLayout {
  const ChannelCtrlIds &ids;
  const char *addCallback, *subCallback;  // the "+ S" and "- S" buttons
  At add, sub;
  int tabButtonWidth;
  At windowSign, canvas;
  At offset, attun;
  int outputWidth;
  const char *attunLabel;
  At gain;
  const char *gainCallback;
  At delay, modeStart, levelIco, levelStart;
  int inputTop;  // the external input row: the toggle, the coupling and the level
};

// On the AFG panel, SubGraf ends at 354 + 54 = 408, before the graph switch at 414 on the same
// row.
constexpr ChannelLayout kAfgLayout{.ids = kAfgCtrls,
                                   .addCallback = "addGrafSigAFG",
                                   .subCallback = "subGrafSigAFG",
                                   .add = {20, 296},
                                   .sub = {20, 354},
                                   .tabButtonWidth = 54,
                                   .windowSign = {20, 414},
                                   .canvas = {48, 5},
                                   .offset = {400, 10},
                                   .attun = {400, 120},
                                   .outputWidth = 100,
                                   .attunLabel = "Уровень выхода",
                                   .gain = {400, 230},
                                   .gainCallback = "CallCtrlAuxilMode",
                                   .delay = {400, 320},
                                   .modeStart = {440, 10},
                                   .levelIco = {444, 160},
                                   .levelStart = {440, 280},
                                   .inputTop = 470};
// On the AWG panel, SubGraf ends at 474 + 44 = 518 of the 526 width. The graph switch sits one row
// lower at 48, and the canvas moves down to 60.
constexpr ChannelLayout kAwgLayout{.ids = kAwgCtrls,
                                   .addCallback = "addGrafSigAWG",
                                   .subCallback = "subGrafSigAWG",
                                   .add = {20, 426},
                                   .sub = {20, 474},
                                   .tabButtonWidth = 44,
                                   .windowSign = {48, 436},
                                   .canvas = {60, 5},
                                   .offset = {420, 300},
                                   .attun = {420, 400},
                                   .outputWidth = 90,
                                   .attunLabel = "Амплитуда",
                                   .gain = {460, 406},
                                   .gainCallback = "ParamChanalAWG",
                                   .delay = {500, 10},
                                   .modeStart = {500, 130},
                                   .levelIco = {504, 280},
                                   .levelStart = {500, 400},
                                   .inputTop = 540};

// The activation LED in the panel's corner.
void ActivationLed(std::vector<CtrlDef> &c, const ChannelLayout &l) {
  // An empty label, in the corner at 6, 6.
  c.push_back(Led(l.ids.ActivPanelLED, "ActivPanelLED", "", 6, 6));
}

// The buttons that add and remove tabs, the graph switch and the canvas the tabs are made from.
void TabStrip(std::vector<CtrlDef> &c, const ChannelLayout &l, const char *canvasName) {
  // The add button's label starts as "+ S1".
  c.push_back(Button(l.ids.AddGraf, "AddGraf", "+ S1", l.add.top, l.add.left, l.tabButtonWidth, 22, l.addCallback));
  c.push_back(Button(l.ids.SubGraf, "SubGraf", "- S", l.sub.top, l.sub.left, l.tabButtonWidth, 22, l.subCallback));
  // The remove button starts hidden.
  c.back().visible = 0;
  c.push_back(Toggle(l.ids.WindowSign, "WindowSign", "График", l.windowSign.top, l.windowSign.left, 82,
                     "blkWindowSign"));
  // The graph switch starts on.
  c.back().value = 1;
  // The canvas is 490 x 206 on both panels.
  c.push_back(Ctrl(l.ids.Canvas, CTRL_CANVAS, canvasName, "", l.canvas.top, l.canvas.left, 490, 206));
}

// The output's offset and level.
void OutputFields(std::vector<CtrlDef> &c, const ChannelLayout &l) {
  // Offset -5000 .. 5000 mV in steps of 1. The level field runs 0 .. 1 from 1, step 0.001, three
  // decimals; only its label differs between the channels.
  c.push_back(Num(l.ids.OffsetSignInt, "OffsetSignInt", "Смещение, мВ", l.offset.top, l.offset.left, l.outputWidth, 0,
                  -5000, 5000, 1, 1, "offsetSignInt"));
  c.push_back(Num(l.ids.Attun, "Attun", l.attunLabel, l.attun.top, l.attun.left, l.outputWidth, 1, 0, 1, 0.001, 3,
                  "DateAttun"));
}

void GainRing(std::vector<CtrlDef> &c, const ChannelLayout &l) {
  // Items x1 and x10, values 0 and 1; each channel's layout chooses the callback.
  c.push_back(Ring(l.ids.KU, "KU", "Усиление", l.gain.top, l.gain.left, 80, {{"x1", 0}, {"x10", 1}}, 0,
                   l.gainCallback));
}

// The start delay, the start source and the start level (shown for an external source only).
void TriggerControls(std::vector<CtrlDef> &c, const ChannelLayout &l) {
  // Delay 0 .. 10 s in steps of 1e-8, eight decimals.
  c.push_back(Num(l.ids.TimeDelayStart, "TimeDelayStart", "Задержка, с", l.delay.top, l.delay.left, 110, 0, 0, 10,
                  1e-8, 8, "TimeDelayStart"));
  c.push_back(Ring(l.ids.ModeStart, "ModeStart", "Запуск", l.modeStart.top, l.modeStart.left, 140, StartSources(), 0,
                   "ModeStart"));
  c.push_back(Text(l.ids.LevelICO, "LevelICO", "Уровень запуска", l.levelIco.top, l.levelIco.left, 110));
  c.back().visible = 0;
  // Level range 0 .. 65535.
  c.push_back(Int(l.ids.LevelStart, "LevelStart", "", l.levelStart.top, l.levelStart.left, 70, 0, 0, 65535,
                  "CtrlLevelStart"));
  c.back().visible = 0;
}

// The external input: the toggle, then its coupling and level (shown while the toggle is on).
void ExternalInput(std::vector<CtrlDef> &c, const ChannelLayout &l) {
  // The input row always starts at left 10; only its top differs between the channels.
  c.push_back(Toggle(l.ids.SynhrExt, "SynhrExt", "Sвнеш*S0", l.inputTop, 10, 100, "setParamSynhrExt"));
  // The coupling ring and the input level start hidden. The level takes -5 .. 5 in steps of 0.001.
  c.push_back(Ring(l.ids.modeInpSext, "modeInpSext", "Вход", l.inputTop, 120, 100, {{"Открытый", 0}, {"Закрытый", 1}},
                   0, "CtrlInpExt"));
  c.back().visible = 0;
  c.push_back(Num(l.ids.OffsetSignExtW, "OffsetSignExtW", "Уровень входа, В", l.inputTop, 230, 100, 0, -5, 5, 0.001,
                  3, "offsetSignExt"));
  c.back().visible = 0;
}

// ------------------------------------------------------------------------------------------
// CH_AFG: the AFG channel. Its tab control (made from the canvas) holds the tabs S0 .. S13;
// the type panels lie below the tabs at top 260.
PanelDef MakeCH_AFG() {
  // 500 x 520; the start row at 494 plus a 22-high toggle ends at 516.
  PanelDef p{CH_AFG, "CH_AFG", "КАНАЛ ГФ", 200, 10, 500, 520, "CloseCallback", {}};
  auto &c = p.controls;
  const ChannelLayout &l = kAfgLayout;
  ActivationLed(c, l);
  // Values 0 .. 8 plus 666, which is also the starting value.
  c.push_back(Ring(l.ids.TypeRing, "TYPE_SignalAFG", "Тип сигнала", 20, 30, 250,
                   {{"Гармонический сигнал", 0},
                    {"Амплитудная манипуляция", 1},
                    {"Линейно-частотная модуляция 1", 2},
                    {"Линейно-амплитудная модуляция", 3},
                    {"Линейно-фазовая модуляция", 4},
                    {"Линейно-частотная модуляция 2", 5},
                    {"Амплитудная модуляция", 6},
                    {"Частотная модуляция", 7},
                    {"Фазовая модуляция", 8},
                    {"Сигнал не выбран", 666}},
                   666, "SetTypeSignalAFG"));
  TabStrip(c, l, "AFG_CANVAS");
  // Output and trigger controls below the type panel.
  OutputFields(c, l);
  GainRing(c, l);
  TriggerControls(c, l);
  ExternalInput(c, l);
  // The start toggle and the state label share the bottom row at 494.
  c.push_back(Toggle(CH_AFG_StartGenAFG, "StartGenAFG", "ПУСК", 494, 10, 100, "StartGenAFG"));
  c.push_back(StateLabel(CH_AFG_LedGen, 494, 120));
  c.push_back(Timer(CH_AFG_TimerGen, "TimerGenAFG", 0.05));
  return p;
}

// CH_AWG: the AWG channel: tabs S0 .. S12, sampling rate, playback, markers.
PanelDef MakeCH_AWG() {
  // 526 x 680; the bottom row at 652 plus 22 ends at 674.
  PanelDef p{CH_AWG, "CH_AWG", "КАНАЛ ГСПФ", 200, 750, 526, 680, "CloseCallback", {}};
  auto &c = p.controls;
  const ChannelLayout &l = kAwgLayout;
  ActivationLed(c, l);
  // Two type rings are created at the same place (top 20, left 206, width 214); only the
  // functional one starts visible.
  c.push_back(Ring(CH_AWG_TypeSignalAWG, "TypeSignalAWG", "Вид сигнала", 20, 30, 170,
                   {{"Функциональный", 0}, {"Произвольной формы", 1}}, 0, "SetTypeSignalAWG"));
  // Values 0 and 15 .. 22, with 666 as the starting value.
  c.push_back(Ring(l.ids.TypeRing, "TYPE_SignalAWG_AFG", "Тип сигнала", 20, 206, 214,
                   {{"Гармонический сигнал", 0},
                    {"Уровень", 15},
                    {"Пилообразные импульсы", 16},
                    {"Прямоугольные импульсы", 17},
                    {"Треугольные импульсы", 18},
                    {"Трапецеидальные импульсы", 19},
                    {"Прямоугольный импульс", 20},
                    {"Шум", 21},
                    {"ЧМС по синусоиде", 22},
                    {"Сигнал не выбран", 666}},
                   666, "SetTypeSignalAWG_AFG"));
  // Here "not selected" is 2, not 666, and it is the starting value.
  c.push_back(Ring(CH_AWG_TYPE_SignalAWG_AWG, "TYPE_SignalAWG_AWG", "Тип сигнала", 20, 206, 214,
                   {{"Данные из файла редактора", 0}, {"Данные из ЮПЛ4-файла", 1}, {"Сигнал не выбран", 2}}, 2,
                   "SetTypeSignalAWG_AWG"));
  c.back().visible = 0;
  TabStrip(c, l, "AWG_CANVAS");
  // 1 .. 65536 blocks of 1024, so at most 65536 x 1024 = 67,108,864 samples.
  c.push_back(Int(CH_AWG_NumbKSamplDate, "NumbKSamplDate", "Длина, блоков по 1024", 420, 10, 100, 1, 1, 65536,
                  "NumbKSamplDate"));
  // The length text starts as "0.0".
  c.push_back(Text(CH_AWG_SetKSamplDate, "SetKSamplDate", "0.0", 424, 120, 80));
  // Item values 1 and 2; starts at 2.
  c.push_back(Ring(CH_AWG_FreqSample, "FreqSample", "Частота, ГГц", 420, 210, 80, {{"1,25", 1}, {"2,50", 2}}, 2,
                   "FreqSample"));
  OutputFields(c, l);
  // Values 0 .. 2; the cycle count beside it starts hidden, range 1 .. 65535.
  c.push_back(Ring(CH_AWG_ModeReproductAWG, "ModeReproductAWG", "Воспроизведение", 460, 10, 120,
                   {{"Непрерывное", 0}, {"Циклы", 1}, {"Однократное", 2}}, 0, "ModeReproductAWG"));
  c.push_back(Int(CH_AWG_CyclReproductAWG, "CyclReproductAWG", "Циклов", 460, 140, 70, 1, 1, 65535,
                  "CallCtrlAuxilMode"));
  c.back().visible = 0;
  // This ring shares CallCtrlAuxilMode with the cycle count.
  c.push_back(Ring(CH_AWG_KOEFFpr, "KOEFFpr", "Режим", 460, 220, 90, {{"Обычный", 0}, {"Особый", 1}}, 0,
                   "CallCtrlAuxilMode"));
  // The filter ring calls ParamChanalAWG, as the AWG gain ring does.
  c.push_back(Ring(CH_AWG_Filtr, "Filtr", "Фильтр", 460, 316, 80, {{"Нет", 0}, {"Есть", 1}}, 0, "ParamChanalAWG"));
  GainRing(c, l);
  TriggerControls(c, l);
  ExternalInput(c, l);
  // Markers: switch, mode, duration (ring of three lengths at the starting 2.5 GS/s), period or offset; the
  // rows leave room for the captions above the fields.
  std::vector<RingItemDef> lengths = {{"6.4", 16 * 4e-10}, {"64.0", 160 * 4e-10}, {"320.0", 800 * 4e-10}};
  c.push_back(Toggle(CH_AWG_stMarker1, "stMarker1", "Маркер 1", 580, 10, 86, "setStCtrlMarker"));
  c.push_back(Toggle(CH_AWG_FrequMarker1, "FrequMarker1", "Период.", 580, 100, 78, "setParamMark"));
  c.back().visible = 0;
  // Starts at 16 x 4e-10, the 6.4 ns item, and is hidden until the marker is switched on.
  c.push_back(Ring(CH_AWG_Marker1_t, "Marker1_t", "Длит., нс", 580, 180, 80, lengths, 16 * 4e-10, "setParamMark"));
  c.back().visible = 0;
  // Offset 0 .. 1 with step 1.28e-8 = 32 x 4e-10, ten decimals.
  c.push_back(Num(CH_AWG_OffsetMarker1, "OffsetMarker1", "СМЕЩЕНИЕ,С", 580, 270, 120, 0, 0, 1, 1.28e-8, 10,
                  "setDateMark"));
  c.back().visible = 0;
  // Marker 2 repeats marker 1 forty pixels lower, with the same callbacks.
  c.push_back(Toggle(CH_AWG_stMarker2, "stMarker2", "Маркер 2", 620, 10, 86, "setStCtrlMarker"));
  c.push_back(Toggle(CH_AWG_FrequMarker2, "FrequMarker2", "Период.", 620, 100, 78, "setParamMark"));
  c.back().visible = 0;
  c.push_back(Ring(CH_AWG_Marker2_t, "Marker2_t", "Длит., нс", 620, 180, 80, lengths, 16 * 4e-10, "setParamMark"));
  c.back().visible = 0;
  c.push_back(Num(CH_AWG_OffsetMarker2, "OffsetMarker2", "СМЕЩЕНИЕ,С", 620, 270, 120, 0, 0, 1, 1.28e-8, 10,
                  "setDateMark"));
  c.back().visible = 0;
  c.push_back(Toggle(CH_AWG_StartGenAWG, "StartGenAWG", "ПУСК", 652, 10, 80, "StartGenAWG"));
  c.push_back(Toggle(CH_AWG_WriteDataAWG, "WriteDataAWG", "Запись", 652, 96, 70, "WriteDataAWG"));
  c.push_back(Toggle(CH_AWG_SetParamAWG, "SetParamAWG", "Параметры", 652, 170, 100, "SetParamAWG"));
  // The stop button is a command button, not a toggle like the three before it.
  c.push_back(Button(CH_AWG_ERR_STOP, "ERR_STOP", "СТОП", 652, 274, 56, 22, "STOP_GEN_AWG"));
  c.push_back(StateLabel(CH_AWG_LedGen, 652, 334));
  c.push_back(Timer(CH_AWG_TimerGen, "TimerGenAWG", 0.1));
  return p;
}

// ------------------------------------------------------------------------------------------
// Type panels (490 x 125, placed by the loader).
PanelDef TypePanel(int id, const char *name, const char *title) {
  // Type panels are 490 x 125 at 0, 0, without a title bar, and all share CallAuxilPanelParam.
  PanelDef p{id, name, title, 0, 0, 490, 125, "CallAuxilPanelParam", {}};
  p.titleBar = 0;
  return p;
}

CtrlDef Amplitude(int id, int col, int row = 0) {
  // 0 .. 10000 mV, starting at 500, step 1.
  return Num(id, "A_Date", "Амплитуда, мВ", Row(row), Col(col), 110, 500, 0, 10000, 1, 1, "ADATE");
}
// The AWG plays samples within -0.5 .. +0.5 of its full scale (its codes cover no more): a
// peak-to-peak amplitude of at most 1000 mV; a level or a pulse, whose samples are their value, at
// most 500 mV either way.
CtrlDef AwgAmplitude(int id, int col, double maximum = kAwgSwingMillivolts) {
  // Only the maximum changes; the start value 500 and the minimum 0 remain.
  CtrlDef c = Amplitude(id, col);
  c.maxValue = maximum;
  return c;
}
CtrlDef FreqMHz(int id, int col, int row = 0, const char *callback = "FDATE", const char *name = "F_Date") {
  // 0.000001 MHz is 1 Hz, so six decimals give 1 Hz steps up to 400 MHz.
  return Num(id, name, "Частота, МГц", Row(row), Col(col), 110, 1, 0.000001, 400, 0.000001, 6, callback);
}
CtrlDef Phase(int id, int col, int row = 0) {
  // -360 .. 360 degrees in 0.1 steps.
  return Num(id, "Ph_Date", "Фаза, град", Row(row), Col(col), 110, 0, -360, 360, 0.1, 1, "PhDATE");
}

PanelDef MakeAFG_SIN() {
  PanelDef p = TypePanel(AFG_SIN, "AFG_SIN", "Гармонический сигнал");
  auto &c = p.controls;
  c.push_back(Amplitude(AFG_SIN_A_Date, 0));
  c.push_back(FreqMHz(AFG_SIN_F_Date, 1));
  c.push_back(Phase(AFG_SIN_Ph_Date, 2));
  // The amplitude factor takes 0 .. 1, starting at 1.
  c.push_back(Num(AFG_SIN_KoeffAmplSine, "KoeffAmplSine", "Коэфф. амплитуды", Row(0), Col(3), 110, 1, 0, 1, 0.01, 2,
                  "KoeffAmplSine"));
  return p;
}

PanelDef MakeAFG_AM() {
  PanelDef p = TypePanel(AFG_AM, "AFG_AM", "Амплитудная манипуляция");
  auto &c = p.controls;
  c.push_back(Amplitude(AFG_AM_A_Date, 0));
  c.push_back(FreqMHz(AFG_AM_F_Date, 1));
  // Depth here is a fraction 0 .. 1; the AFG_AMod depth is in percent.
  c.push_back(Num(AFG_AM_DeptINFL, "DeptINFL", "Глубина", Row(0), Col(2), 110, 1, 0, 1, 0.01, 2, "FactFill_AM"));
  c.push_back(Ring(AFG_AM_SourceSext, "SourceSext", "Источник", Row(0), Col(3), 110,
                   {{"Внутренний", 0}, {"Внешний", 1}}, 0, "setSourceSextAM"));
  // Keying frequency 0.1 .. 10000 kHz.
  c.push_back(Num(AFG_AM_FamDate, "FamDate", "Частота манип., кГц", Row(1), Col(0), 110, 1, 0.1, 10000, 0.1, 1,
                  "FamDATE"));
  // The keying frequency's caption is wider than its field in either language.
  c.push_back(Num(AFG_AM_PamDate, "PamDate", "Заполнение, %", Row(1), Col(1) + 36, 110, 50, 0.1, 99.9, 0.1, 1,
                  "PamDATE"));
  // The shift puts the fill field at Col(1) + 36 = 164 and the toggle at Col(2) + 36 = 284.
  c.push_back(Toggle(AFG_AM_Mean, "Mean", "Меандр", Row(1), Col(2) + 36, 80, "ctrlMean"));
  // At Row(1) + 26 = 98, an 18-high text ends at 116, inside the 125 height.
  c.push_back(Text(AFG_AM_ParamAMT, "ParamAMT", "", Row(1) + 26, Col(0), 300));
  // Col(2) + 66 = 314, plus width 170, ends at 484 of the 490.
  c.push_back(Text(AFG_AM_ParamAMt, "ParamAMt", "", Row(1) + 26, Col(2) + 66, 170));
  return p;
}

PanelDef MakeAFG_LFM() {
  PanelDef p = TypePanel(AFG_LFM, "AFG_LFM", "Линейно-частотная модуляция 1");
  auto &c = p.controls;
  c.push_back(Amplitude(AFG_LFM_A_Date, 0));
  c.push_back(FreqMHz(AFG_LFM_F_Date, 1));
  c.push_back(Phase(AFG_LFM_Ph_Date, 2));
  // Deviation 0 .. 2 MHz; modulation time 1e-6 .. 100 s.
  c.push_back(Num(AFG_LFM_F_DateCtrlDevLFM, "F_DateCtrlDevLFM", "Девиация, МГц", Row(1), Col(0), 110, 0.1, 0, 2,
                  0.001, 3, "F_DevLFM"));
  c.push_back(Num(AFG_LFM_DeptInfl, "DeptInfl", "Время модуляции, с", Row(1), Col(1), 110, 0.001, 0.000001, 100,
                  0.001, 6, "DlamDATE"));
  return p;
}

PanelDef MakeAFG_LAM() {
  PanelDef p = TypePanel(AFG_LAM, "AFG_LAM", "Линейно-амплитудная модуляция");
  auto &c = p.controls;
  // Two amplitudes, starting at 500 and 100 mV, each with its own callback.
  c.push_back(Num(AFG_LAM_A_Date, "A_Date", "Амплитуда 1, мВ", Row(0), Col(0), 110, 500, 0, 10000, 1, 1, "ADATE"));
  c.push_back(Num(AFG_LAM_A_Date1, "A_Date1", "Амплитуда 2, мВ", Row(0), Col(1), 110, 100, 0, 10000, 1, 1,
                  "ADATE2LAM"));
  c.push_back(FreqMHz(AFG_LAM_F_Date, 2));
  c.push_back(Phase(AFG_LAM_Ph_Date, 3));
  c.push_back(Num(AFG_LAM_DeptInfl, "DeptInfl", "Время модуляции, с", Row(1), Col(0), 110, 0.001, 0.000001, 100,
                  0.001, 6, "DlamDATE"));
  return p;
}

PanelDef MakeAFG_LPM() {
  PanelDef p = TypePanel(AFG_LPM, "AFG_LPM", "Линейно-фазовая модуляция");
  auto &c = p.controls;
  c.push_back(Amplitude(AFG_LPM_A_Date, 0));
  c.push_back(FreqMHz(AFG_LPM_F_Date, 1));
  // Start and end phase, starting at 0 and 180 degrees.
  c.push_back(Num(AFG_LPM_Ph_Date, "Ph_Date", "Фаза нач., град", Row(0), Col(2), 110, 0, -360, 360, 0.1, 1,
                  "PhDATE"));
  c.push_back(Num(AFG_LPM_Ph_DateEnd, "Ph_DateEnd", "Фаза кон., град", Row(0), Col(3), 110, 180, -360, 360, 0.1, 1,
                  "PhDATE2LPM"));
  c.push_back(Num(AFG_LPM_DeptInfl, "DeptInfl", "Время модуляции, с", Row(1), Col(0), 110, 0.001, 0.000001, 100,
                  0.001, 6, "DlamDATE"));
  return p;
}

PanelDef MakeAFG_SWEEP() {
  PanelDef p = TypePanel(AFG_SWEEP, "AFG_SWEEP", "Линейно-частотная модуляция 2");
  auto &c = p.controls;
  c.push_back(Amplitude(AFG_SWEEP_A_Date, 0));
  // Start and end frequency, starting at 1 and 10 MHz.
  c.push_back(Num(AFG_SWEEP_F_Date, "F_Date", "Частота нач., МГц", Row(0), Col(1), 110, 1, 0.000001, 400, 0.000001,
                  6, "FDATE"));
  c.push_back(Num(AFG_SWEEP_F_DateEnd, "F_DateEnd", "Частота кон., МГц", Row(0), Col(2), 110, 10, 0.000001, 400,
                  0.000001, 6, "FDATE2Sweep"));
  c.push_back(Phase(AFG_SWEEP_Ph_Date, 3));
  c.push_back(Num(AFG_SWEEP_DeptInfl, "DeptInfl", "Время качания, с", Row(1), Col(0), 110, 0.001, 0.000001, 100,
                  0.001, 6, "DswDATE"));
  return p;
}

// The three modulation kinds share the amplitude triple (volts, rms volts, dBm).
void ModulationAmplitude(PanelDef &p, int uforc, int urms, int pow) {
  auto &c = p.controls;
  // The start values agree for 1 V peak-to-peak into 50 ohms: 1 / (2 sqrt 2) = 0.3536 V rms, and
  // 0.3536 squared / 50 = 2.5 mW, which is 3.98 dBm.
  c.push_back(Num(uforc, "Uforc", "Амплитуда, В", Row(0), Col(0), 110, 1, 0, 10, 0.0001, 4, "UforcModDATE"));
  c.push_back(Num(urms, "Urms", "Uскз, В", Row(0), Col(1), 110, 0.3536, 0, 10, 0.0001, 4, "UrmsModDATE"));
  c.push_back(Num(pow, "Pow", "Мощность, дБм", Row(0), Col(2), 110, 3.9797, -100, 40, 0.0001, 4, "PowerModDATE"));
}

PanelDef MakeAFG_AMod() {
  PanelDef p = TypePanel(AFG_AMod, "AFG_AMod", "Амплитудная модуляция");
  ModulationAmplitude(p, AFG_AMod_Uforc, AFG_AMod_Urms, AFG_AMod_Pow);
  auto &c = p.controls;
  c.push_back(FreqMHz(AFG_AMod_F_Date, 3));
  // Depth here is in percent, 0 .. 100, starting at 50.
  c.push_back(Num(AFG_AMod_DeptINFL, "DeptINFL", "Глубина, %", Row(1), Col(0), 110, 50, 0, 100, 1, 1, "FactFill_AM"));
  // Modulation frequency 0.001 .. 10000 kHz.
  c.push_back(Num(AFG_AMod_FmodDate, "FmodDate", "Частота мод., кГц", Row(1), Col(1), 110, 1, 0.001, 10000, 0.001, 3,
                  "FmodDATE"));
  return p;
}

PanelDef MakeAFG_FMod() {
  PanelDef p = TypePanel(AFG_FMod, "AFG_FMod", "Частотная модуляция");
  ModulationAmplitude(p, AFG_FMod_Uforc, AFG_FMod_Urms, AFG_FMod_Pow);
  auto &c = p.controls;
  c.push_back(FreqMHz(AFG_FMod_F_Date, 3));
  c.push_back(Num(AFG_FMod_DateCtrlDevFMod, "DateCtrlDevFMod", "Девиация, МГц", Row(1), Col(0), 110, 0.1, 0, 100,
                  0.001, 3, "DevF_ModF"));
  c.push_back(Num(AFG_FMod_FmodDate, "FmodDate", "Частота мод., кГц", Row(1), Col(1), 110, 1, 0.001, 10000, 0.001, 3,
                  "FmodDATE"));
  return p;
}

PanelDef MakeAFG_PhMod() {
  PanelDef p = TypePanel(AFG_PhMod, "AFG_PhMod", "Фазовая модуляция");
  ModulationAmplitude(p, AFG_PhMod_Uforc, AFG_PhMod_Urms, AFG_PhMod_Pow);
  auto &c = p.controls;
  c.push_back(FreqMHz(AFG_PhMod_F_Date, 3));
  // 3600 degrees is ten turns. The starting values agree: 90 degrees = 1.5708 rad.
  c.push_back(Num(AFG_PhMod_DateCtrlDevPhMod, "DateCtrlDevPhMod", "Девиация, град", Row(1), Col(0), 110, 90, 0, 3600,
                  0.1, 1, "DevGr_ModPh"));
  // The radian twin reaches the same ten turns as the degree field.
  c.push_back(Num(AFG_PhMod_DateCtrlDevPhMod_Rad, "DateCtrlDevPhMod_Rad", "Девиация, рад", Row(1), Col(1), 110,
                  1.5708, 0, 62.8318530718, 0.0001, 4, "DevRad_ModPh"));
  c.push_back(Num(AFG_PhMod_FmodDate, "FmodDate", "Частота мод., кГц", Row(1), Col(2), 110, 1, 0.001, 10000, 0.001, 3,
                  "FmodDATE"));
  return p;
}

CtrlDef FreqKrtz(int id, int col) {
  // Reaches 600 MHz, above the 400 MHz of FreqMHz, and uses its own callback.
  return Num(id, "F_DateCtrlKrtz", "Частота, МГц", Row(0), Col(col), 110, 1, 0.000001, 600, 0.000001, 6,
             "F_CtrlKrtz");
}

PanelDef MakeKRTZ_LEVEL() {
  PanelDef p = TypePanel(KRTZ_LEVEL, "KRTZ_LEVEL", "Уровень");
  // Unlike the other amplitudes, the level may go negative, by half the swing either way.
  p.controls.push_back(Num(KRTZ_LEVEL_A_Date, "A_Date", "Уровень, мВ", Row(0), Col(0), 110, 500,
                           -kAwgSwingMillivolts / 2, kAwgSwingMillivolts / 2, 1, 1,
                           "ADATE"));
  return p;
}

PanelDef MakeKRTZ_SAW() {
  PanelDef p = TypePanel(KRTZ_SAW, "KRTZ_SAW", "Пилообразные импульсы");
  auto &c = p.controls;
  c.push_back(AwgAmplitude(KRTZ_SAW_A_Date, 0));
  c.push_back(FreqKrtz(KRTZ_SAW_F_DateCtrlKrtz, 1));
  c.push_back(Phase(KRTZ_SAW_Ph_Date, 2));
  c.push_back(Ring(KRTZ_SAW_Type, "Type", "Направление", Row(0), Col(3), 110, {{"Нарастание", 0}, {"Спад", 1}}, 0,
                   "TypeSAW"));
  // Edge speed 0.01 .. 100, starting at 1.
  c.push_back(Num(KRTZ_SAW_CtrSpedFront, "CtrSpedFront", "Скорость фронта", Row(1), Col(0), 110, 1, 0.01, 100, 0.01,
                  2, "CtrlSpedFrAWG"));
  return p;
}

PanelDef MakeKRTZ_SQUAR() {
  PanelDef p = TypePanel(KRTZ_SQUAR, "KRTZ_SQUAR", "Прямоугольные импульсы");
  auto &c = p.controls;
  c.push_back(AwgAmplitude(KRTZ_SQUAR_A_Date, 0));
  c.push_back(FreqKrtz(KRTZ_SQUAR_F_DateCtrlKrtz, 1));
  c.push_back(Phase(KRTZ_SQUAR_Ph_Date, 2));
  // Fill 0.1 .. 99.9 percent, starting at 50.
  c.push_back(Num(KRTZ_SQUAR_CtrlDeptInflAWG, "CtrlDeptInflAWG", "Заполнение, %", Row(0), Col(3), 110, 50, 0.1, 99.9,
                  0.1, 1, "CtrlDeptInflAWG"));
  c.push_back(Num(KRTZ_SQUAR_CtrSpedFront, "CtrSpedFront", "Скорость фронта", Row(1), Col(0), 110, 1, 0.01, 100, 0.01,
                  2, "CtrlSpedFrAWG"));
  // At Row(1) + 4 = 76 and 360 wide.
  c.push_back(Text(KRTZ_SQUAR_txtKRTZ_t, "txtKRTZ_t", "", Row(1) + 4, Col(1), 360));
  return p;
}

PanelDef MakeKRTZ_TRIAN() {
  PanelDef p = TypePanel(KRTZ_TRIAN, "KRTZ_TRIAN", "Треугольные импульсы");
  auto &c = p.controls;
  c.push_back(AwgAmplitude(KRTZ_TRIAN_A_Date, 0));
  c.push_back(FreqKrtz(KRTZ_TRIAN_F_DateCtrlKrtz, 1));
  c.push_back(Phase(KRTZ_TRIAN_Ph_Date, 2));
  return p;
}

PanelDef MakeKRTZ_TRAP() {
  PanelDef p = TypePanel(KRTZ_TRAP, "KRTZ_TRAP", "Трапецеидальные импульсы");
  auto &c = p.controls;
  c.push_back(AwgAmplitude(KRTZ_TRAP_A_Date, 0));
  c.push_back(FreqKrtz(KRTZ_TRAP_F_DateCtrlKrtz, 1));
  c.push_back(Phase(KRTZ_TRAP_Ph_Date, 2));
  c.push_back(Num(KRTZ_TRAP_CtrlDeptInflAWG, "CtrlDeptInflAWG", "Заполнение, %", Row(0), Col(3), 110, 50, 0.1, 99.9,
                  0.1, 1, "CtrlDeptInflAWG"));
  c.push_back(Text(KRTZ_TRAP_txtKRTZ_t, "txtKRTZ_t", "", Row(1) + 4, Col(0), 360));
  return p;
}

PanelDef MakeKRTZ_PULSE() {
  PanelDef p = TypePanel(KRTZ_PULSE, "KRTZ_PULSE", "Прямоугольный импульс");
  auto &c = p.controls;
  // The maximum is half the swing, the same bound as the level panel.
  c.push_back(AwgAmplitude(KRTZ_PULSE_A_Date, 0, kAwgSwingMillivolts / 2));
  // Times to 10 decimals ("0.0000010000") need 114 pixels beside their arrows.
  c.push_back(Num(KRTZ_PULSE_DuratPulse, "DuratPulse", "Длительность, с", Row(0), Col(1), 114, 1e-6, 0, 0.05, 8e-10,
                  10, "DuratPulse"));
  c.push_back(Num(KRTZ_PULSE_DelayBegPulse, "DelayBegPulse", "Задержка, с", Row(0), Col(2), 114, 0, 0, 0.05, 8e-10,
                  10, "DelayBegPulse"));
  return p;
}

PanelDef MakeKRTZ_NOIS() {
  PanelDef p = TypePanel(KRTZ_NOIS, "KRTZ_NOIS", "Шум");
  auto &c = p.controls;
  // The noise kind ring is 118 wide, slightly wider than the other fields.
  c.push_back(Ring(KRTZ_NOIS_TypeNois, "TypeNois", "Вид шума", Row(0), Col(0), 118,
                   {{"Равномерный", 0}, {"Белый", 1}, {"Гауссов", 2}}, 0, "TypeNois"));
  // The amplitude and the deviation lie at the same place in column 1; both start hidden.
  c.push_back(AwgAmplitude(KRTZ_NOIS_A_Date, 1));
  c.back().visible = 0;
  // Deviation 0 .. 0.5, step 0.001.
  c.push_back(Num(KRTZ_NOIS_DevNois, "DevNois", "СКО", Row(0), Col(1), 110, 0.1, 0, 0.5, 0.001, 3, "DevNois"));
  c.back().visible = 0;
  c.push_back(Toggle(KRTZ_NOIS_TypeSeed, "TypeSeed", "Новая последовательность", Row(1), Col(0), 200, "TypeSeed"));
  // The refresh button starts hidden.
  c.push_back(Button(KRTZ_NOIS_LoadBuff, "LoadBuff", "Обновить", Row(1), Col(2), 110, 22, "LoadBuff"));
  c.back().visible = 0;
  return p;
}

PanelDef MakeKRTZ_SinFM() {
  PanelDef p = TypePanel(KRTZ_SinFM, "KRTZ_SinFM", "ЧМС по синусоиде");
  auto &c = p.controls;
  // Amplitude 10 .. 500 mV. The carrier (1 .. 400 MHz, whole numbers), the modulation frequency
  // and the deviation share one callback.
  c.push_back(Num(KRTZ_SinFM_A_Date, "A_Date", "Амплитуда, мВ", Row(0), Col(0), 110, 500, 10, 500, 1, 1, "ADATE"));
  c.push_back(Num(KRTZ_SinFM_F_Date, "F_Date", "Несущая, МГц", Row(0), Col(1), 110, 100, 1, 400, 1, 0,
                  "getSIGN_SinFM"));
  c.push_back(Num(KRTZ_SinFM_DeptInfl, "DeptInfl", "Частота мод., кГц", Row(0), Col(2), 110, 1, 0.5, 20, 0.05, 2,
                  "getSIGN_SinFM"));
  c.push_back(Num(KRTZ_SinFM_F_DateCtrlDevLFM, "F_DateCtrlDevLFM", "Девиация, кГц", Row(0), Col(3), 110, 10, 1, 100,
                  0.1, 1, "getSIGN_SinFM"));
  return p;
}

PanelDef MakeAWG_File() {
  PanelDef p = TypePanel(AWG_File, "AWG_File", "Файл сигнала");
  auto &c = p.controls;
  // A read-only 470-wide field for the file name, with the two buttons below it.
  CtrlDef name = Ctrl(AWG_File_NameFile, CTRL_STRING, "NameFile", "Файл", Row(0), 8, 470, 20);
  name.mode = 0;
  name.text = "";
  c.push_back(name);
  c.push_back(Button(AWG_File_SelectFile, "SelectFile", "Выбрать файл", Row(1), 8, 140, 24, "SelectFileSignalAWG"));
  c.push_back(Button(AWG_File_DisplayFile, "DisplayFile", "Редактор", Row(1), 160, 140, 24, "DisplayFileSignalAWG"));
  return p;
}

PanelDef MakeGRAF() {
  // No title bar; the graph fills the whole 484 x 180 panel.
  PanelDef p{GRAF, "GRAF", "", 0, 0, 484, 180, "CallPanelGraf", {}};
  p.titleBar = 0;
  CtrlDef g = Ctrl(GRAF_GRAPH, CTRL_GRAPH, "GRAPH", "", 0, 0, 484, 180);
  g.bgColor = 0x000000;
  g.numCursors = 0;  // the signal graphs show the signal only
  p.controls.push_back(g);
  return p;
}

PanelDef MakeSheet(int id, const char *name, const char *callback) {
  // Same size as GRAF. The title " S0 " is the first tab's caption, and the callback is given per
  // channel.
  PanelDef p{id, name, " S0 ", 0, 0, 484, 180, callback, {}};
  p.titleBar = 0;
  // The caption sits at 80, 160, 200 wide, in kDarkBlue.
  CtrlDef t = Text(GrafSig_TEXT_PANEL, "TEXT_PANEL", "", 80, 160, 200);
  t.textColor = kDarkBlue;
  p.controls.push_back(t);
  return p;
}

// ------------------------------------------------------------------------------------------
MenuBarDef MakeMenuBar() {
  // Top-level menus have parent 0 and no callback; every item under them calls MenuCallback.
  MenuBarDef m{MENUBAR, "MENUBAR", {}};
  auto &i = m.items;
  // Appends a non-checkable item under the menu given as its parent.
  auto item = [&](int id, int menu, const char *name, const char *label) {
    i.push_back({id, menu, name, label, "MenuCallback"});
  };
  i.push_back({MENUBAR_INSTR, 0, "MENUBAR_INSTR", "Инструмент", nullptr});
  item(MENUBAR_SELECT, MENUBAR_INSTR, "MENUBAR_SELECT", "Выбор инструмента");
  item(MENUBAR_RESET, MENUBAR_INSTR, "MENUBAR_RESET", "Сброс");
  i.push_back({MENUBAR_TESTS, 0, "MENUBAR_TESTS", "Проверки", nullptr});
  item(MENUBAR_SELFTEST, MENUBAR_TESTS, "MENUBAR_SELFTEST", "Самоконтроль");
  item(MENUBAR_OKoff1, MENUBAR_TESTS, "MENUBAR_OKoff1", "Проверка ОК отключен 1");
  item(MENUBAR_OKoff2, MENUBAR_TESTS, "MENUBAR_OKoff2", "Проверка ОК отключен 2");
  item(MENUBAR_OKoff3, MENUBAR_TESTS, "MENUBAR_OKoff3", "Проверка ОК отключен 3");
  item(MENUBAR_OKoff4, MENUBAR_TESTS, "MENUBAR_OKoff4", "Проверка ОК отключен 4");
  item(MENUBAR_OKoff5, MENUBAR_TESTS, "MENUBAR_OKoff5", "Проверка ОК отключен 5");
  i.push_back({MENUBAR_SERVICE, 0, "MENUBAR_SERVICE", "Сервис", nullptr});
  item(MENUBAR_LOAD_PLM, MENUBAR_SERVICE, "MENUBAR_LOAD_PLM", "Загрузка кодов в контроллер");
  item(MENUBAR_LOAD_RPZU, MENUBAR_SERVICE, "MENUBAR_LOAD_RPZU", "Запись кодов в РПЗУ");
  item(MENUBAR_VRF_KOD_PLM, MENUBAR_SERVICE, "MENUBAR_VRF_KOD_PLM", "Сверка кодов РПЗУ");
  item(MENUBAR_ADC, MENUBAR_SERVICE, "MENUBAR_ADC", "АЦП");
  item(MENUBAR_DDS, MENUBAR_SERVICE, "MENUBAR_DDS", "Регистры DDS");
  // The only checkable item outside the language menu.
  MenuItemDef irq{MENUBAR_INTERRUPT_EVENT, MENUBAR_SERVICE, "MENUBAR_INTERRUPT_EVENT", "События прерываний",
                  "MenuCallback"};
  irq.checkable = 1;
  i.push_back(irq);
  i.push_back({MENUBAR_EDITOR, 0, "MENUBAR_EDITOR", "Редактор", nullptr});
  item(MENUBAR_START_EDITOR, MENUBAR_EDITOR, "MENUBAR_START_EDITOR", "Запуск редактора сигналов");
  i.push_back({MENUBAR_LANGUAGE, 0, "MENUBAR_LANGUAGE", "Язык", nullptr});
  // krtz_display sets the checks of these two items from LanguageFlag.
  MenuItemDef ru{MENUBAR_RUS, MENUBAR_LANGUAGE, "MENUBAR_RUS", "Русский", "MenuCallback"};
  ru.checkable = 1;
  i.push_back(ru);
  MenuItemDef en{MENUBAR_ENG, MENUBAR_LANGUAGE, "MENUBAR_ENG", "English", "MenuCallback"};
  en.checkable = 1;
  i.push_back(en);
  i.push_back({MENUBAR_HELP, 0, "MENUBAR_HELP", "Справка", nullptr});
  item(MENUBAR_PANEL, MENUBAR_HELP, "MENUBAR_PANEL", "О панели");
  item(MENUBAR_VERS, MENUBAR_HELP, "MENUBAR_VERS", "Версии");
  return m;
}

::Resource BuildResource() {
  ::Resource r{kResourceName, {}, {}};
  // Twenty-nine panels, one of each; the two sheets share MakeSheet and differ in id, name and
  // callback.
  r.panels.push_back(MakeABOUT());
  r.panels.push_back(MakeADC());
  r.panels.push_back(MakeAFG_AM());
  r.panels.push_back(MakeAFG_AMod());
  r.panels.push_back(MakeAFG_FMod());
  r.panels.push_back(MakeAFG_LAM());
  r.panels.push_back(MakeAFG_LFM());
  r.panels.push_back(MakeAFG_LPM());
  r.panels.push_back(MakeAFG_PhMod());
  r.panels.push_back(MakeAFG_SIN());
  r.panels.push_back(MakeAFG_SWEEP());
  r.panels.push_back(MakeAWG_File());
  r.panels.push_back(MakeCH_AFG());
  r.panels.push_back(MakeCH_AWG());
  r.panels.push_back(MakeGRAF());
  r.panels.push_back(MakeSheet(GrafSigAFG, "GrafSigAFG", "activGrafSigAFG"));
  r.panels.push_back(MakeSheet(GrafSigAWG, "GrafSigAWG", "activGrafSigAWG"));
  r.panels.push_back(MakeKRTZ_LEVEL());
  r.panels.push_back(MakeKRTZ_NOIS());
  r.panels.push_back(MakeKRTZ_PULSE());
  r.panels.push_back(MakeKRTZ_SAW());
  r.panels.push_back(MakeKRTZ_SinFM());
  r.panels.push_back(MakeKRTZ_SQUAR());
  r.panels.push_back(MakeKRTZ_TRAP());
  r.panels.push_back(MakeKRTZ_TRIAN());
  r.panels.push_back(MakeMP());
  r.panels.push_back(MakepnDDS());
  r.panels.push_back(MakeSI());
  r.panels.push_back(MakeSTAT_INSTR());
  // The resource holds a single menu bar.
  r.menuBars.push_back(MakeMenuBar());
  return r;
}

}  // namespace

const ::Resource &KrtzResource() {
  // Built once, on the first call; later calls return the same object.
  static const ::Resource resource = BuildResource();
  return resource;
}

}  // namespace krtz
