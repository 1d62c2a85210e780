// Simulated generator module: keeps every parameter per session, models the
// generation state of both channels and checks the AWG sample transfers.
#include "vexnor_32.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sim_engine.h"

namespace {

using vexsim::detail::Args;
using vexsim::detail::CallScope;
using vexsim::detail::Module;
using vexsim::detail::Out;

// Steps the simulated module realises.
constexpr double kOffsetStep = 1.0 / 4096.0;        // output offsets, V
constexpr double kInputLevelStep = 1.0 / 2048.0;    // external input levels, V
constexpr double kChannelLevelStep = 0.001;         // AFG channel level
constexpr double kModulationStep = 1e7 / 4294967296.0;  // modulating frequency, Hz

double Quantise(double v, double step) { return std::round(v / step) * step; }

template <typename... D>
bool AllFinite(D... v) {
  return (std::isfinite(v) && ...);
}

const char *StatusText(ViStatus status) {
  switch (status) {
    case VEXNOR_SUCCESS: return "Операция выполнена успешно";
    case VEXNOR_ERROR_INVALID_SESSION: return "Неверный номер сеанса: модуль не открыт";
    case VEXNOR_ERROR_PARAMETER: return "Недопустимое значение параметра";
    case VEXNOR_ERROR_RESOURCE_NOT_FOUND: return "Носитель с таким именем ресурса не найден";
    case VEXNOR_ERROR_NO_MODULE: return "На указанной позиции носителя нет модуля";
    case VEXNOR_ERROR_NOT_CONNECTED: return "Модуль не подключён к носителю";
    case VEXNOR_ERROR_SAMPLE_ORDER: return "Нарушен порядок передачи отсчётов ГСПФ";
    case VEXNOR_ERROR_SAMPLE_OVERFLOW: return "Передано больше отсчётов ГСПФ, чем объявлено";
    case VEXNOR_ERROR_SAMPLES_INCOMPLETE: return "Передача отсчётов ГСПФ не завершена";
    case VEXNOR_ERROR_NOT_CONFIGURED: return "Сигнал для генерации не загружен в модуль";
    case VEXNOR_ERROR_TIMEOUT: return "Модуль не отвечает";
    case VEXNOR_ERROR_SELF_TEST: return "Самоконтроль выявил неисправность модуля";
    case VEXNOR_ERROR_PLD: return "Коды ПЛИС в РПЗУ не совпадают с кодами драйвера";
    case VEXNOR_ERROR_AWG_BUSY: return "ГСПФ занят: идёт генерация, повторите запрос после её окончания";
    case VEXNOR_WARN_VALUE_ADJUSTED: return "Значение параметра скорректировано модулем";
    case VISA_STATUS_INVALID_SESSION: return "Неверный номер сеанса ввода-вывода";
    case VISA_STATUS_ATTR_NOT_SUPPORTED: return "Атрибут не поддерживается этим сеансом";
    case VISA_STATUS_INVALID_POINTER: return "Не задан адрес для результата";
    default: return nullptr;
  }
}

void WriteStatusText(ViStatus status, char *text) {
  if (!text) return;
  if (const char *t = StatusText(status)) {
    std::snprintf(text, VEXNOR_TEXT_SIZE, "%s", t);
  } else {
    std::snprintf(text, VEXNOR_TEXT_SIZE, "Неизвестный код состояния 0x%08X",
                  static_cast<unsigned>(status));
  }
}

void WriteText(char *text, const char *value) { std::snprintf(text, VEXNOR_TEXT_SIZE, "%s", value); }

// The open, connected module of the call's session, or the status why not.
Module *Need(CallScope &c, ViStatus &status) {
  Module *m = c.module();
  if (!m) {
    status = VEXNOR_ERROR_INVALID_SESSION;
    return nullptr;
  }
  if (!m->state.connected) {
    status = VEXNOR_ERROR_NOT_CONNECTED;
    return nullptr;
  }
  return m;
}

// Power-on state of the generation part; connection, temperatures, ADC
// inputs and programmable-logic state survive a reset.
void ResetModule(vexsim::ModuleState &s) {
  s.refSource = 0;
  s.afg = vexsim::AfgState{};
  s.awg = vexsim::AwgState{};
  s.adcMode = 0;
  s.adcChannel = 0;
  s.dds.clear();
  ++s.resets;
}

bool Generating(const vexsim::AwgState &awg) { return awg.state != VEXNOR_STATE_IDLE; }

}  // namespace

// Every function opens a CallScope (lock, injection, journal) and returns
// through Finish. An injected error ends the call before it acts.
#define VEXNOR_BEGIN(...)                                    \
  CallScope c(__func__, session, Args(__VA_ARGS__));         \
  if (c.injectedError()) return c.Finish(c.injected())
#define VEXNOR_NEED_MODULE          \
  ViStatus needStatus = 0;          \
  Module *m = Need(c, needStatus);  \
  if (!m) return c.Finish(needStatus)

namespace {

using vexsim::ModuleState;

// Settings that both channels have (start source, delay, external input,
// offset), kept in the channel's part of the module state: `ChannelState` is
// &ModuleState::afg or &ModuleState::awg. The exported calls open the call
// scope under their own name and hand it over.
template <auto ChannelState>
ViStatus SetStartSource(CallScope &c, int32_t source, uint16_t level) {
  VEXNOR_NEED_MODULE;
  if (source < 0) return c.Finish(VEXNOR_ERROR_PARAMETER);
  auto &ch = m->state.*ChannelState;
  ch.startSource = source;
  ch.startLevel = level;
  return c.Finish(0);
}

template <auto ChannelState>
ViStatus SetDelay(CallScope &c, double delay) {
  VEXNOR_NEED_MODULE;
  if (!AllFinite(delay) || delay < 0) return c.Finish(VEXNOR_ERROR_PARAMETER);
  (m->state.*ChannelState).delay = delay;
  return c.Finish(0);
}

template <auto ChannelState>
ViStatus GetDelay(CallScope &c, double *delay) {
  VEXNOR_NEED_MODULE;
  if (!delay) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *delay = (m->state.*ChannelState).delay;
  c.Perturb(0, *delay);
  return c.Finish(0);
}

template <auto ChannelState>
ViStatus SetInput(CallScope &c, uint16_t sync, uint16_t inputMode, double level) {
  VEXNOR_NEED_MODULE;
  if (!AllFinite(level)) return c.Finish(VEXNOR_ERROR_PARAMETER);
  auto &ch = m->state.*ChannelState;
  ch.inputSync = sync;
  ch.inputMode = inputMode;
  ch.inputLevel = Quantise(level, kInputLevelStep);
  return c.Finish(0);
}

template <auto ChannelState>
ViStatus GetInput(CallScope &c, uint16_t *sync, uint16_t *inputMode, double *level) {
  VEXNOR_NEED_MODULE;
  if (!sync || !inputMode || !level) return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto &ch = m->state.*ChannelState;
  *sync = ch.inputSync;
  *inputMode = ch.inputMode;
  *level = ch.inputLevel;
  c.PerturbInt(0, *sync);
  c.PerturbInt(1, *inputMode);
  c.Perturb(2, *level);
  return c.Finish(0);
}

template <auto ChannelState>
ViStatus SetOffset(CallScope &c, double offset) {
  VEXNOR_NEED_MODULE;
  if (!AllFinite(offset)) return c.Finish(VEXNOR_ERROR_PARAMETER);
  (m->state.*ChannelState).offset = Quantise(offset, kOffsetStep);
  return c.Finish(0);
}

template <auto ChannelState>
ViStatus GetOffset(CallScope &c, double *offset) {
  VEXNOR_NEED_MODULE;
  if (!offset) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *offset = (m->state.*ChannelState).offset;
  c.Perturb(0, *offset);
  return c.Finish(0);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- session

ViStatus vexnor_init(const char *resourceName, uint16_t idQuery, uint16_t doReset, ViSession *session) {
  CallScope c(__func__, 0, Args(resourceName, idQuery, doReset, Out{}));
  if (c.injectedError()) return c.Finish(c.injected());
  if (!resourceName || !session) return c.Finish(VEXNOR_ERROR_PARAMETER);
  auto &e = c.engine();
  ViSession carrier = 0;
  for (const auto &cr : e.carriers)
    if (cr.second.config.resourceName == resourceName) carrier = cr.first;
  if (!carrier) return c.Finish(VEXNOR_ERROR_RESOURCE_NOT_FOUND);
  Module m;
  m.state.open = true;
  m.state.carrier = carrier;
  m.state.resourceName = resourceName;
  const ViSession s = e.nextSession++;
  e.modules.emplace_back(s, std::move(m));
  *session = s;
  return c.Finish(0);
}

ViStatus vexnor_connect(ViSession session, ViSession carrier, uint16_t mezzanine, uint16_t idQuery,
                        uint16_t doReset) {
  VEXNOR_BEGIN(carrier, mezzanine, idQuery, doReset);
  Module *m = c.module();
  if (!m) return c.Finish(VEXNOR_ERROR_INVALID_SESSION);
  const auto *cr = c.engine().FindCarrier(carrier);
  if (!cr) return c.Finish(VEXNOR_ERROR_RESOURCE_NOT_FOUND);
  bool present = false;
  for (int p : cr->config.mezzanines) present = present || p == mezzanine;
  if (!present) return c.Finish(VEXNOR_ERROR_NO_MODULE);
  m->state.connected = true;
  m->state.carrier = carrier;
  m->state.mezzanine = mezzanine;
  if (doReset) ResetModule(m->state);
  return c.Finish(0);
}

ViStatus vexnor_close(ViSession session) {
  VEXNOR_BEGIN();
  Module *m = c.module();
  if (!m) return c.Finish(VEXNOR_ERROR_INVALID_SESSION);
  m->state.open = false;
  m->state.connected = false;
  return c.Finish(0);
}

ViStatus vexnor_reset(ViSession session) {
  VEXNOR_BEGIN();
  VEXNOR_NEED_MODULE;
  ResetModule(m->state);
  return c.Finish(0);
}

ViStatus vexnor_error_message(ViSession session, ViStatus status, char *text) {
  CallScope c(__func__, session, Args(status, Out{}));
  // A failed call still fills its text output, with the text of its own status.
  const ViStatus result = c.injectedError() ? c.injected() : text ? 0 : VEXNOR_ERROR_PARAMETER;
  WriteStatusText(result < 0 ? result : status, text);
  return c.Finish(result);
}

ViStatus vexnor_get_temp(ViSession session, double *t1, double *t2) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  ViStatus status = c.injectedError() ? c.injected() : 0;
  Module *m = nullptr;
  if (status == 0) m = Need(c, status);
  if (status == 0 && (!t1 || !t2)) status = VEXNOR_ERROR_PARAMETER;
  if (status < 0 || !m) {
    // The caller shows the values whatever the status: give it zeros.
    if (t1) *t1 = 0.0;
    if (t2) *t2 = 0.0;
    return c.Finish(status);
  }
  *t1 = m->state.temp1;
  *t2 = m->state.temp2;
  c.Perturb(0, *t1);
  c.Perturb(1, *t2);
  return c.Finish(0);
}

// ------------------------------------------------------- reference source

ViStatus vexnor_setSourceFreq(ViSession session, int32_t source) {
  VEXNOR_BEGIN(source);
  VEXNOR_NEED_MODULE;
  if (source < 0) return c.Finish(VEXNOR_ERROR_PARAMETER);
  m->state.refSource = source;
  return c.Finish(0);
}

ViStatus vexnor_getSourceFreq(ViSession session, int32_t *source) {
  VEXNOR_BEGIN(Out{});
  VEXNOR_NEED_MODULE;
  if (!source) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *source = m->state.refSource;
  c.PerturbInt(0, *source);
  return c.Finish(0);
}

// --------------------------------------------------------------------- AFG

ViStatus vexnor_setStartSourceAFG(ViSession session, int32_t source, uint16_t level) {
  VEXNOR_BEGIN(source, level);
  return SetStartSource<&ModuleState::afg>(c, source, level);
}

ViStatus vexnor_setDelayAFG(ViSession session, double delay) {
  VEXNOR_BEGIN(delay);
  return SetDelay<&ModuleState::afg>(c, delay);
}

ViStatus vexnor_getDelayAFG(ViSession session, double *delay) {
  VEXNOR_BEGIN(Out{});
  return GetDelay<&ModuleState::afg>(c, delay);
}

ViStatus vexnor_setInpAmAFG(ViSession session, uint16_t sync, uint16_t inputMode, double level) {
  VEXNOR_BEGIN(sync, inputMode, level);
  return SetInput<&ModuleState::afg>(c, sync, inputMode, level);
}

ViStatus vexnor_getInpAmAFG(ViSession session, uint16_t *sync, uint16_t *inputMode, double *level) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{});
  return GetInput<&ModuleState::afg>(c, sync, inputMode, level);
}

ViStatus vexnor_setConfChanAFG(ViSession session, uint16_t enable, uint16_t output, double level,
                               int32_t gain) {
  VEXNOR_BEGIN(enable, output, level, gain);
  VEXNOR_NEED_MODULE;
  if (!AllFinite(level)) return c.Finish(VEXNOR_ERROR_PARAMETER);
  auto &a = m->state.afg;
  a.enable = enable;
  a.output = output;
  a.level = Quantise(level, kChannelLevelStep);
  a.gain = gain;
  return c.Finish(0);
}

ViStatus vexnor_getConfChanAFG(ViSession session, uint16_t *enable, uint16_t *output, double *level,
                               int32_t *gain) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{}, Out{});
  VEXNOR_NEED_MODULE;
  if (!enable || !output || !level || !gain) return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto &a = m->state.afg;
  *enable = a.enable;
  *output = a.output;
  *level = a.level;
  *gain = a.gain;
  c.PerturbInt(0, *enable);
  c.PerturbInt(1, *output);
  c.Perturb(2, *level);
  c.PerturbInt(3, *gain);
  return c.Finish(0);
}

ViStatus vexnor_setOffsetAFG(ViSession session, double offset) {
  VEXNOR_BEGIN(offset);
  return SetOffset<&ModuleState::afg>(c, offset);
}

ViStatus vexnor_getOffsetAFG(ViSession session, double *offset) {
  VEXNOR_BEGIN(Out{});
  return GetOffset<&ModuleState::afg>(c, offset);
}

}  // extern "C"

namespace {

template <typename... D>
ViStatus SetSignal(CallScope &c, int call, D... params) {
  ViStatus needStatus = 0;
  Module *m = Need(c, needStatus);
  if (!m) return c.Finish(needStatus);
  if (!AllFinite(params...)) return c.Finish(VEXNOR_ERROR_PARAMETER);
  m->state.afg.signalCall = call;
  m->state.afg.signalParams = {params...};
  return c.Finish(0);
}

// Kinds 71 to 73: the modulating frequency is replaced by the one realised.
ViStatus SetModulated(CallScope &c, int call, double f, double a, double ph, double *mod, double p5) {
  ViStatus needStatus = 0;
  Module *m = Need(c, needStatus);
  if (!m) return c.Finish(needStatus);
  if (!mod || !AllFinite(f, a, ph, *mod, p5) || *mod < 0) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *mod = Quantise(*mod, kModulationStep);
  m->state.afg.signalCall = call;
  m->state.afg.signalParams = {f, a, ph, *mod, p5};
  return c.Finish(0);
}

}  // namespace

extern "C" {

ViStatus vexnor_setParamSignal1AFG(ViSession session, double frequency, double amplitude, double phase) {
  VEXNOR_BEGIN(frequency, amplitude, phase);
  return SetSignal(c, 1, frequency, amplitude, phase);
}

ViStatus vexnor_setParamSignal2AFG(ViSession session, double frequency, double amplitude, double phase,
                                   double p4) {
  VEXNOR_BEGIN(frequency, amplitude, phase, p4);
  return SetSignal(c, 2, frequency, amplitude, phase, p4);
}

ViStatus vexnor_setParModSignal2AFG(ViSession session, int32_t source, double keyFrequency, double duty) {
  VEXNOR_BEGIN(source, keyFrequency, duty);
  VEXNOR_NEED_MODULE;
  if (source < 0 || !AllFinite(keyFrequency, duty) || keyFrequency < 0 || duty < 0 || duty > 1)
    return c.Finish(VEXNOR_ERROR_PARAMETER);
  auto &a = m->state.afg;
  a.keyingSet = true;
  a.keySource = source;
  a.keyFrequency = keyFrequency;
  a.keyDuty = duty;
  return c.Finish(0);
}

ViStatus vexnor_setParamSignal3AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  return SetSignal(c, 3, p1, p2, p3, p4, p5);
}

ViStatus vexnor_setParamSignal4AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  return SetSignal(c, 4, p1, p2, p3, p4, p5);
}

ViStatus vexnor_setParamSignal5AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  return SetSignal(c, 5, p1, p2, p3, p4, p5);
}

ViStatus vexnor_setParamSignal6AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  return SetSignal(c, 6, p1, p2, p3, p4, p5);
}

ViStatus vexnor_setParamSignal71AFG(ViSession session, double frequency, double amplitude, double phase,
                                    double *modulatingFrequency, double p5) {
  VEXNOR_BEGIN(frequency, amplitude, phase, modulatingFrequency ? *modulatingFrequency : 0.0, p5);
  return SetModulated(c, 71, frequency, amplitude, phase, modulatingFrequency, p5);
}

ViStatus vexnor_setParamSignal72AFG(ViSession session, double frequency, double amplitude, double phase,
                                    double *modulatingFrequency, double p5) {
  VEXNOR_BEGIN(frequency, amplitude, phase, modulatingFrequency ? *modulatingFrequency : 0.0, p5);
  return SetModulated(c, 72, frequency, amplitude, phase, modulatingFrequency, p5);
}

ViStatus vexnor_setParamSignal73AFG(ViSession session, double frequency, double amplitude, double phase,
                                    double *modulatingFrequency, double p5) {
  VEXNOR_BEGIN(frequency, amplitude, phase, modulatingFrequency ? *modulatingFrequency : 0.0, p5);
  return SetModulated(c, 73, frequency, amplitude, phase, modulatingFrequency, p5);
}

// --------------------------------------------------------------------- AWG

ViStatus vexnor_setEventsAWG(ViSession session, uint16_t on) {
  VEXNOR_BEGIN(on);
  VEXNOR_NEED_MODULE;
  m->state.awg.events = on;
  return c.Finish(0);
}

ViStatus vexnor_getEventsAWG(ViSession session, uint16_t *on) {
  VEXNOR_BEGIN(Out{});
  VEXNOR_NEED_MODULE;
  if (!on) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *on = m->state.awg.events;
  c.PerturbInt(0, *on);
  return c.Finish(0);
}

ViStatus vexnor_setFreqSampleAWG(ViSession session, int32_t rateIndex) {
  VEXNOR_BEGIN(rateIndex);
  VEXNOR_NEED_MODULE;
  if (rateIndex < 1 || rateIndex > 3) return c.Finish(VEXNOR_ERROR_PARAMETER);
  m->state.awg.rateIndex = rateIndex;
  return c.Finish(0);
}

ViStatus vexnor_getFreqSampleAWG(ViSession session, int32_t *rateIndex) {
  VEXNOR_BEGIN(Out{});
  VEXNOR_NEED_MODULE;
  if (!rateIndex) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *rateIndex = m->state.awg.rateIndex;
  c.PerturbInt(0, *rateIndex);
  return c.Finish(0);
}

ViStatus vexnor_setDelayAWG(ViSession session, double delay) {
  VEXNOR_BEGIN(delay);
  return SetDelay<&ModuleState::awg>(c, delay);
}

ViStatus vexnor_getDelayAWG(ViSession session, double *delay) {
  VEXNOR_BEGIN(Out{});
  return GetDelay<&ModuleState::awg>(c, delay);
}

ViStatus vexnor_setOffsetAWG(ViSession session, double offset) {
  VEXNOR_BEGIN(offset);
  return SetOffset<&ModuleState::awg>(c, offset);
}

ViStatus vexnor_getOffsetAWG(ViSession session, double *offset) {
  VEXNOR_BEGIN(Out{});
  return GetOffset<&ModuleState::awg>(c, offset);
}

ViStatus vexnor_setModeSignalAWG(ViSession session, int32_t mode, int32_t count) {
  VEXNOR_BEGIN(mode, count);
  VEXNOR_NEED_MODULE;
  if (mode < 0 || count < 0) return c.Finish(VEXNOR_ERROR_PARAMETER);
  m->state.awg.mode = mode;
  m->state.awg.count = count;
  return c.Finish(0);
}

ViStatus vexnor_getModeSignalAWG(ViSession session, int32_t *mode, int32_t *count) {
  VEXNOR_BEGIN(Out{}, Out{});
  VEXNOR_NEED_MODULE;
  if (!mode || !count) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *mode = m->state.awg.mode;
  *count = m->state.awg.count;
  c.PerturbInt(0, *mode);
  c.PerturbInt(1, *count);
  return c.Finish(0);
}

ViStatus vexnor_setStartSourceAWG(ViSession session, int32_t source, uint16_t level) {
  VEXNOR_BEGIN(source, level);
  return SetStartSource<&ModuleState::awg>(c, source, level);
}

ViStatus vexnor_setInpAmAWG(ViSession session, uint16_t sync, uint16_t inputMode, double level) {
  VEXNOR_BEGIN(sync, inputMode, level);
  return SetInput<&ModuleState::awg>(c, sync, inputMode, level);
}

ViStatus vexnor_getInpAmAWG(ViSession session, uint16_t *sync, uint16_t *inputMode, double *level) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{});
  return GetInput<&ModuleState::awg>(c, sync, inputMode, level);
}

ViStatus vexnor_setConfChanAWG(ViSession session, uint16_t enable, uint16_t output, int32_t filter,
                               double amplitude, int32_t gain, uint16_t markers) {
  VEXNOR_BEGIN(enable, output, filter, amplitude, gain, markers);
  VEXNOR_NEED_MODULE;
  if (!AllFinite(amplitude)) return c.Finish(VEXNOR_ERROR_PARAMETER);
  auto &w = m->state.awg;
  w.enable = enable;
  w.output = output;
  w.filter = filter;
  w.amplitude = amplitude;
  w.gain = gain;
  w.markers = markers;
  return c.Finish(0);
}

ViStatus vexnor_getConfChanAWG(ViSession session, uint16_t *enable, uint16_t *output, int32_t *filter,
                               double *amplitude, int32_t *gain, uint16_t *markers) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{}, Out{}, Out{}, Out{});
  VEXNOR_NEED_MODULE;
  if (!enable || !output || !filter || !amplitude || !gain || !markers)
    return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto &w = m->state.awg;
  *enable = w.enable;
  *output = w.output;
  *filter = w.filter;
  *amplitude = w.amplitude;
  *gain = w.gain;
  *markers = w.markers;
  c.PerturbInt(0, *enable);
  c.PerturbInt(1, *output);
  c.PerturbInt(2, *filter);
  c.Perturb(3, *amplitude);
  c.PerturbInt(4, *gain);
  c.PerturbInt(5, *markers);
  return c.Finish(0);
}

ViStatus vexnor_setParamModeAWG(ViSession session, uint32_t totalSamples) {
  VEXNOR_BEGIN(totalSamples);
  VEXNOR_NEED_MODULE;
  auto &w = m->state.awg;
  if (Generating(w)) return c.Finish(VEXNOR_ERROR_AWG_BUSY);
  if (totalSamples == 0) return c.Finish(VEXNOR_ERROR_PARAMETER);
  w.announced = totalSamples;
  w.received = 0;
  w.blocks.clear();
  w.digest = vexsim::kDigestSeed;
  return c.Finish(0);
}

ViStatus vexnor_writeDataAWG(ViSession session, uint32_t count, uint16_t first, const double *samples) {
  VEXNOR_BEGIN(count, first, Out{});
  VEXNOR_NEED_MODULE;
  auto &w = m->state.awg;
  if (Generating(w)) return c.Finish(VEXNOR_ERROR_AWG_BUSY);
  if (!samples || count == 0) return c.Finish(VEXNOR_ERROR_PARAMETER);
  // A transfer is announced first, opened by its first block and continued
  // by the others; it may not grow past the announced total.
  if (w.announced == 0 || (first != 0) != (w.received == 0)) return c.Finish(VEXNOR_ERROR_SAMPLE_ORDER);
  if (count > w.announced - w.received) return c.Finish(VEXNOR_ERROR_SAMPLE_OVERFLOW);
  for (uint32_t i = 0; i < count; ++i)
    if (!std::isfinite(samples[i])) return c.Finish(VEXNOR_ERROR_PARAMETER);
  w.digest = vexsim::SampleDigest(samples, count, w.digest);
  w.received += count;
  w.blocks.push_back(vexsim::Block{count, first});
  return c.Finish(0);
}

// -------------------------------------------------------------- generation

ViStatus vexnor_start(ViSession session, uint16_t channel) {
  VEXNOR_BEGIN(channel);
  VEXNOR_NEED_MODULE;
  auto &s = m->state;
  if (channel == VEXNOR_CHANNEL_AFG) {
    if (s.afg.signalCall == 0) return c.Finish(VEXNOR_ERROR_NOT_CONFIGURED);
    s.afg.state = s.afg.startSource == 0 ? VEXNOR_STATE_RUNNING : VEXNOR_STATE_WAIT_TRIGGER;
    ++s.afg.starts;
    return c.Finish(0);
  }
  if (channel == VEXNOR_CHANNEL_AWG) {
    if (s.awg.announced == 0) return c.Finish(VEXNOR_ERROR_NOT_CONFIGURED);
    if (s.awg.received != s.awg.announced) return c.Finish(VEXNOR_ERROR_SAMPLES_INCOMPLETE);
    s.awg.state = s.awg.startSource == 0 ? VEXNOR_STATE_RUNNING : VEXNOR_STATE_WAIT_TRIGGER;
    ++s.awg.starts;
    return c.Finish(0);
  }
  return c.Finish(VEXNOR_ERROR_PARAMETER);
}

ViStatus vexnor_stop(ViSession session, uint16_t channel) {
  VEXNOR_BEGIN(channel);
  VEXNOR_NEED_MODULE;
  if (channel == VEXNOR_CHANNEL_AFG) m->state.afg.state = VEXNOR_STATE_IDLE;
  else if (channel == VEXNOR_CHANNEL_AWG) m->state.awg.state = VEXNOR_STATE_IDLE;
  else return c.Finish(VEXNOR_ERROR_PARAMETER);
  return c.Finish(0);
}

ViStatus vexnor_state(ViSession session, int32_t *stateAWG, int32_t *stateAFG,
                      int32_t info[VEXNOR_STATE_INFO_SIZE]) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{});
  VEXNOR_NEED_MODULE;
  auto &s = m->state;
  if (!m->script.empty()) {
    const vexsim::StatePair next = m->script.front();
    m->script.pop_front();
    if (next.awg >= 0) s.awg.state = next.awg;
    if (next.afg >= 0) s.afg.state = next.afg;
  }
  if (stateAWG) *stateAWG = s.awg.state;
  if (stateAFG) *stateAFG = s.afg.state;
  if (info) {
    info[0] = static_cast<int32_t>(s.awg.announced);
    info[1] = static_cast<int32_t>(s.awg.received);
    info[2] = static_cast<int32_t>(s.awg.blocks.size());
    info[3] = 0;
  }
  return c.Finish(0);
}

// ----------------------------------------------------------------- service

}  // extern "C"

namespace {

// Service calls with a text result: the text always tells the outcome.
ViStatus TextService(CallScope &c, int16_t *result, char *text, const char *okText) {
  if (!text) return c.Finish(VEXNOR_ERROR_PARAMETER);
  ViStatus status = c.injectedError() ? c.injected() : 0;
  if (status == 0) Need(c, status);
  if (status == 0 && !result) status = VEXNOR_ERROR_PARAMETER;
  if (status < 0) {
    WriteStatusText(status, text);
    return c.Finish(status);
  }
  *result = 0;
  WriteText(text, okText);
  return c.Finish(0);
}

ViStatus OutputCheck(CallScope &c, int k, int16_t *result, char *text) {
  char ok[VEXNOR_TEXT_SIZE];
  std::snprintf(ok, sizeof ok, "Проверка выхода %d: уровень сигнала в норме", k);
  return TextService(c, result, text, ok);
}

}  // namespace

extern "C" {

ViStatus vexnor_self_test(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  return TextService(c, result, text, "Самоконтроль выполнен: неисправностей не обнаружено");
}

ViStatus vexnor_testOK_off1(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  return OutputCheck(c, 1, result, text);
}

ViStatus vexnor_testOK_off2(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  return OutputCheck(c, 2, result, text);
}

ViStatus vexnor_testOK_off3(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  return OutputCheck(c, 3, result, text);
}

ViStatus vexnor_testOK_off4(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  return OutputCheck(c, 4, result, text);
}

ViStatus vexnor_testOK_off5(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  return OutputCheck(c, 5, result, text);
}

ViStatus vexnor_loadPLD(ViSession session) {
  VEXNOR_BEGIN();
  VEXNOR_NEED_MODULE;
  m->state.pldLoaded = true;
  return c.Finish(0);
}

ViStatus vexnor_prgPLD(ViSession session) {
  VEXNOR_BEGIN();
  VEXNOR_NEED_MODULE;
  m->state.flashMatches = true;
  m->state.pldLoaded = true;
  return c.Finish(0);
}

ViStatus vexnor_vrfPLD(ViSession session) {
  VEXNOR_BEGIN();
  VEXNOR_NEED_MODULE;
  return c.Finish(m->state.flashMatches ? 0 : VEXNOR_ERROR_PLD);
}

ViStatus vexnor_revision_query(ViSession session, char *driverRevision, char *moduleRevision) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  ViStatus status = c.injectedError() ? c.injected() : 0;
  if (status == 0 && (!driverRevision || !moduleRevision)) status = VEXNOR_ERROR_PARAMETER;
  if (status == 0) Need(c, status);
  if (status < 0) {
    WriteStatusText(status, driverRevision);
    if (moduleRevision) moduleRevision[0] = '\0';
    return c.Finish(status);
  }
  WriteText(driverRevision, "vexnor_32 1.0 (имитатор модуля)");
  WriteText(moduleRevision, "КРТЗ, ПЛИС 1.0 (имитатор)");
  return c.Finish(0);
}

ViStatus vexnor_setADCMode(ViSession session, int32_t mode, int32_t channel) {
  VEXNOR_BEGIN(mode, channel);
  VEXNOR_NEED_MODULE;
  if (mode < 0 || channel < 0 || channel >= static_cast<int32_t>(m->state.adcVolts.size()))
    return c.Finish(VEXNOR_ERROR_PARAMETER);
  m->state.adcMode = mode;
  m->state.adcChannel = channel;
  return c.Finish(0);
}

ViStatus vexnor_readADC(ViSession session, double *volts) {
  VEXNOR_BEGIN(Out{});
  VEXNOR_NEED_MODULE;
  if (!volts) return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto &s = m->state;
  *volts = s.adcMode == 0 ? 0.0 : s.adcVolts[static_cast<std::size_t>(s.adcChannel)];
  c.Perturb(0, *volts);
  return c.Finish(0);
}

ViStatus vexnor_writeDateDDS(ViSession session, uint16_t address, const uint16_t words[4]) {
  VEXNOR_BEGIN(address, words ? words[0] : 0, words ? words[1] : 0, words ? words[2] : 0,
               words ? words[3] : 0);
  VEXNOR_NEED_MODULE;
  if (!words) return c.Finish(VEXNOR_ERROR_PARAMETER);
  m->state.dds[address] = {words[0], words[1], words[2], words[3]};
  return c.Finish(0);
}

ViStatus vexnor_readDateDDS(ViSession session, uint16_t address, uint16_t words[4]) {
  VEXNOR_BEGIN(address, Out{});
  VEXNOR_NEED_MODULE;
  if (!words) return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto it = m->state.dds.find(address);
  for (int k = 0; k < 4; ++k) words[k] = it == m->state.dds.end() ? 0 : it->second[static_cast<std::size_t>(k)];
  return c.Finish(0);
}

}  // extern "C"
