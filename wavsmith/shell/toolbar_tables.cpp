/*
 * Defines the item rows of the editor's ten toolbars, the table that lists them in build order,
 * and where each toolbar's host panel goes. Each row gives the item type, the name of its
 * callback, the Russian description and an optional English tooltip, and the control whose picture
 * becomes its icon. The trailing run-time fields keep their defaults until the builder fills them.
 * ToolbarTooltip chooses between the two languages, and mm1 together with Toolbar2ItemOf turns a
 * logical item number into a 1-based item of toolbar2.
 */
#include "shell/toolbar_tables.h"

#include <array>

#include "ui/wavsmith_uir.h"

namespace wavsmith {

// clang-format off
ToolbarItemRec toolbar2Items[26] = {
    {kItemCommand, "MenjuReadSignal", "Открыть файл", "Open file", IMAGES_MM_37, 1, 1},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 2},
    {kItemCommand, "MenjuSaveSignal", "Сохранить файл", "Save file", IMAGES_MM_38, 1, 3},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 4},
    {kItemCommand, "delete_signal", "Удаление сигнала и маркеров", "Delete signal end markers", IMAGES_MM_5, 1, 5},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 6},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 7},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 8},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 9},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 10},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 11},
    {kItemNumeric, "CollbakParamRazmax", "Размах сигнала, В", "Peak-to-peak voltage, V", 0, 1, 12},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 13},
    {kItemNumeric, "CollbakParamGraf", "Длительность сигнала, с", "Signal duration, s", 0, 1, 14},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 15},
    {kItemNumeric, "CollbakParamGraf", "Количество точек", "Points number", 0, 1, 16},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 17},
    {kItemNumeric, "CallbackChastota", "Частота дискретизации, Гц", "Sampling frequency, Hz", 0, 1, 18},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 19},
    {kItemText, "CallbackPeriod", "Период дискретизации, c", "Sampling period, s", 0, 1, 20},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 21},
    {kItemLabel, nullptr, "x =", nullptr, 0, 1, 22},
    {kItemText, "Callback22", "X-координата мыши", nullptr, 0, 1, 23},
    {kItemLabel, nullptr, "y =", nullptr, 0, 1, 24},
    {kItemText, "Callback22", "Y-координата мыши", nullptr, 0, 1, 25},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 26},
};
// Each command is followed by a separator row. The open and save commands reuse toolbar2's icons
// under other callbacks.
ToolbarItemRec toolbar11Items[10] = {
    {kItemCommand, "MenjuReadCompon", "Открыть файл", "Open file", IMAGES_MM_37, 1, 27},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 28},
    {kItemCommand, "MenjuWriteCompon", "Сохранить файл", "Save file", IMAGES_MM_38, 1, 29},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 30},
    {kItemCommand, "CollbakSchagNazad", "Шаг назад", "Step back", IMAGES_MM_39, 1, 31},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 32},
    {kItemCommand, "CollbakSchagVpered", "Шаг вперёд", "Step forward", IMAGES_MM_40, 1, 33},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 34},
    {kItemCommand, "CollbakDeleteSegm2", "Удаление сигналов", "Delete signal", IMAGES_MM_5, 1, 35},
    {kItemSeparator, "Callback22", "7", nullptr, 0, 1, 36},
};
// A single colour item. The table marks toolbar4 as an array of one-item toolbars, so it builds
// one toolbar.
ToolbarItemRec toolbar4Items[1] = {
    {kItemColour, "CollbakColor", "Цвет графика", "Graph color", 0, 1, 37},
};
// All three drawing toggles name the same callback, CollbakRisov; their descriptions, the lookup
// key of an item, differ.
ToolbarItemRec toolbar41Items[3] = {
    {kItemToggle, "CollbakRisov", "Рисование произвольной линии", "Drowing of random line", IMAGES_MM_31, 1, 38},
    {kItemToggle, "CollbakRisov", "Рисование прямой линии", "Drowing of straight line", IMAGES_MM_32, 1, 39},
    {kItemToggle, "CollbakRisov", "Рисование горизонтальной линии", "Drowing of horizontal line", IMAGES_MM_33, 1, 40},
};
// The four zoom toggles and the restore command all name masschtab99 and differ only in
// description and icon.
ToolbarItemRec toolbar1Items[5] = {
    {kItemToggle, "masschtab99", "Увеличить по Х", "X-scale zoom in", IMAGES_MM_28, 1, 41},
    {kItemToggle, "masschtab99", "Уменьшить по Х", "X-scale zoom out", IMAGES_MM_11, 1, 42},
    {kItemToggle, "masschtab99", "Увеличить по У", "Y-scale zoom in", IMAGES_MM_27, 1, 43},
    {kItemToggle, "masschtab99", "Уменьшить по У", "Y-scale zoom out", IMAGES_MM_36, 1, 44},
    {kItemCommand, "masschtab99", "Восстановить", "Rebuild", IMAGES_MM_13, 1, 45},
};
ToolbarItemRec toolbar8Items[2] = {
    {kItemToggle, "CollbakZona", "Выделить зону сигнала", "Mark signal zone", IMAGES_MM_42, 1, 46},
    {kItemCommand, "CollbakSoprjagen", "Сопряжение", "Coupling", IMAGES_MM_43, 1, 47},
};
// Three independent toggles, each with its own callback.
ToolbarItemRec toolbar7Items[3] = {
    {kItemToggle, "activKursor", "Курсоры активны", "Cursors are active", IMAGES_MM_6, 1, 48},
    {kItemToggle, "CollbakPrivjazka", "Привязка курсоров к сигналу", "Lock the cursors on signal", IMAGES_MM_34, 1, 49},
    {kItemToggle, "CollbakDiskrety", "Отображение дискретов", "Show the discrets", IMAGES_MM_35, 1, 50},
};
// Rows 0 and 1 carry no English tooltip, so their digit captions show in both languages.
ToolbarItemRec toolbar3Items[5] = {
    {kItemCommand, "Callback0", "0", nullptr, IMAGES_MM_16, 1, 51},
    {kItemCommand, "Callback1", "1", nullptr, IMAGES_MM_17, 1, 52},
    {kItemCommand, "Callback2", "Инверсия", "Inversion", IMAGES_MM_18, 1, 53},
    {kItemCommand, "Callback3", "Последовательность", "Sequence", IMAGES_MM_19, 1, 54},
    {kItemCommand, "Callback4", "Удалить маркеры", "Delete markers", IMAGES_MM_5, 1, 55},
};
// Rows 2 and 4 carry the same description and tooltip; only their sequence numbers differ.
ToolbarItemRec toolbar5Items[5] = {
    {kItemNumeric, "CollbakColCikl", "Частота сигнала", "Signal frequency", 0, 1, 56},
    {kItemNumeric, "CollbakColCikl", "Период сигнала", "Signal period", 0, 1, 57},
    {kItemNumeric, "CollbakColCikl", "Количество циклов", "Cycle number", 0, 1, 58},
    {kItemNumeric, "CollbakColCikl", "Напряжение смещения", "Shift voltage", 0, 1, 59},
    {kItemNumeric, "CollbakColCikl", "Количество циклов", "Cycle number", 0, 1, 60},
};
// Rows 1 .. 4 have descriptions made of asterisks and no English tooltip, so ToolbarTooltip
// returns the asterisks in either language.
ToolbarItemRec toolbar6Items[5] = {
    {kItemNumeric, "Callback22", "Размах сигнала", "Peak-to-peak voltage", 0, 1, 61},
    {kItemNumeric, "Callback22", "************", nullptr, 0, 1, 62},
    {kItemNumeric, "Callback22", "************", nullptr, 0, 1, 63},
    {kItemNumeric, "Callback22", "************", nullptr, 0, 1, 64},
    {kItemNumeric, "Callback22", "************", nullptr, 0, 1, 65},
};
// clang-format on

const ToolbarTable kToolbarTables[kToolbarCount] = {
    {"toolbar2", toolbar2Items, 26, false},  {"toolbar11", toolbar11Items, 10, false},
    {"toolbar4", toolbar4Items, 1, true},    {"toolbar41", toolbar41Items, 3, true},
    {"toolbar1", toolbar1Items, 5, true},    {"toolbar8", toolbar8Items, 2, true},
    {"toolbar7", toolbar7Items, 3, true},    {"toolbar3", toolbar3Items, 5, true},
    {"toolbar5", toolbar5Items, 5, true},    {"toolbar6", toolbar6Items, 5, true},
};

// The rows follow kToolbarTables entry for entry by name. Only toolbar2 and toolbar11 sit on PTB;
// the one-item groups go on PTB5 or PTB6.
const ToolbarHostSpec kToolbarHosts[kToolbarCount] = {
    {"toolbar2", PTB, MP, 27, 0, -1, "", 0, 0, 0, 0},
    {"toolbar11", PTB, PR, 0, 0, 29, "", 0, 0, 1, 1},
    {"toolbar4", PTB5, MP, 104, 0, 29, "999", 3, 0, 1, 1},
    {"toolbar41", PTB5, MP, 133, 0, 78, "999", 3, 0, 1, 1},
    {"toolbar1", PTB5, MP, 206, 0, 124, "999", 3, 0, 1, 1},
    {"toolbar8", PTB5, MP, 326, 0, 53, "999", 3, 0, 1, 1},
    {"toolbar7", PTB5, MP, 377, 0, 78, "999", 3, 0, 1, 1},
    {"toolbar3", PTB5, MP, 493, 0, 145, "999", 3, 0, 1, 1},
    {"toolbar5", PTB6, PR, 679, 505, -1, "999", 0, 0, 1, 1},
    {"toolbar6", PTB6, PR, 679, 700, -1, "999", 0, 0, 1, 1},   // right of the 116-pixel upper rows
};

const char *ToolbarTooltip(const ToolbarItemRec &row, bool english) {
  // Example: the toolbar3 row "0" has no English text, so "0" is returned even when english is
  // set. A row with English text returns its Russian description when english is false.
  return english && row.tooltipEnglish != nullptr ? row.tooltipEnglish : row.description;
}

// Built once at start-up by an immediately called lambda. Because 24 .. 28 shift down by one,
// logical 23 and 24 both land on row 23 and no logical number reaches row 28.
const std::array<int, 99> mm1 = [] {
  std::array<int, 99> m{};
  for (int k = 0; k < 99; ++k) m[k] = k;
  m[2] = 3;
  m[3] = 2;
  m[5] = 6;
  m[6] = 5;
  for (int k = 24; k <= 28; ++k) m[k] = k - 1;
  return m;
}();

int Toolbar2ItemOf(int logical) {
  // Numbers outside the 99 entries give 0 instead of reading past mm1.
  if (logical < 0 || logical >= 99) return 0;
  const int row = mm1[logical];
  // Rows from 26 up lie beyond toolbar2's 26 rows. Example: logical 2 gives row 3, item 4. Logical
  // 24 gives row 23, item 24, as logical 23 does. Every logical number from 27 up gives 0.
  return row < 26 ? row + 1 : 0;
}

}  // namespace wavsmith
