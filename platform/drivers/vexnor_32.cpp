// Exported calls of the simulated module driver: each finds its session, checks its pointers,
// takes a pending injection, hands the values to the module model (vexnor_model.h) and records
// itself in the journal.
#include "vexnor_32.h"

#include <cstdio>

#include "sim_engine.h"
#include "vexnor_model.h"

namespace {

namespace model = vexsim::vexnor;
using vexsim::detail::Args;
using vexsim::detail::CallScope;
using vexsim::detail::Module;
using vexsim::detail::Out;

// Gives the fixed operator text of each status the module and VISA layers report. Any other code
// gives nullptr, so the caller can build a fallback text that shows the number.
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
    case VEXNOR_ERROR_MEMORY: return "Число отсчётов ГСПФ превышает объём памяти модуля";
    case VEXNOR_ERROR_AWG_BUSY: return "ГСПФ занят: идёт генерация, повторите запрос после её окончания";
    case VEXNOR_WARN_VALUE_ADJUSTED: return "Значение параметра скорректировано модулем";
    case VISA_STATUS_INVALID_SESSION: return "Неверный номер сеанса ввода-вывода";
    case VISA_STATUS_ATTR_NOT_SUPPORTED: return "Атрибут не поддерживается этим сеансом";
    case VISA_STATUS_INVALID_POINTER: return "Не задан адрес для результата";
    default: return nullptr;
  }
}

// A null text is ignored, so callers may pass an unchecked output. snprintf cuts the text to
// VEXNOR_TEXT_SIZE - 1 bytes and always terminates it. A code without text, such as 0x12345678, is
// written in hex after the fixed prefix.
void WriteStatusText(ViStatus status, char *text) {
  if (!text) return;
  if (const char *t = StatusText(status)) {
    std::snprintf(text, VEXNOR_TEXT_SIZE, "%s", t);
  } else {
    std::snprintf(text, VEXNOR_TEXT_SIZE, "Неизвестный код состояния 0x%08X",
                  static_cast<unsigned>(status));
  }
}

// Does no null check, so callers must have checked text before this.
void WriteText(char *text, const char *value) { std::snprintf(text, VEXNOR_TEXT_SIZE, "%s", value); }

// The open, connected module of the call's session, or the status why not.
Module *Need(CallScope &c, ViStatus &status) {
  // A missing module is reported before a missing connection. A session opened by vexnor_init but
  // not yet passed through vexnor_connect therefore gets VEXNOR_ERROR_NOT_CONNECTED.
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

}  // namespace

// Every function opens a CallScope (lock, injection, journal) and returns
// through Finish. An injected error ends the call before it acts.
#define VEXNOR_BEGIN(...)                                    \
  CallScope c(__func__, session, Args(__VA_ARGS__));         \
  if (c.injectedError()) return c.Finish(c.injected())
// Declares needStatus and m in the calling function. It can be used once per function, only after
// the call scope exists, and the function must not declare its own m.
#define VEXNOR_NEED_MODULE          \
  ViStatus needStatus = 0;          \
  Module *m = Need(c, needStatus);  \
  if (!m) return c.Finish(needStatus)


namespace {

using vexsim::ModuleState;

// Getters both channels have (delay, external input, offset), reading the channel's part of
// the module state: `ChannelState` is &ModuleState::afg or &ModuleState::awg. The exported
// calls open the call scope under their own name and hand it over.
template <auto ChannelState>
ViStatus GetDelay(CallScope &c, double *delay) {
  // The module is checked before the pointer, so an unknown session with a null output reports the
  // session error. Perturb gets the output's index, 0 here, after the state value is written.
  VEXNOR_NEED_MODULE;
  if (!delay) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *delay = (m->state.*ChannelState).delay;
  c.Perturb(0, *delay);
  return c.Finish(0);
}

// All three pointers are checked before anything is written, so a VEXNOR_ERROR_PARAMETER leaves
// every output unchanged.
template <auto ChannelState>
ViStatus GetInput(CallScope &c, uint16_t *sync, uint16_t *inputMode, double *level) {
  VEXNOR_NEED_MODULE;
  if (!sync || !inputMode || !level) return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto &ch = m->state.*ChannelState;
  *sync = ch.inputSync;
  *inputMode = ch.inputMode;
  *level = ch.inputLevel;
  // The indices 0, 1 and 2 follow the order of the Out{} slots in the exported call. Integer
  // outputs go through PerturbInt and the double through Perturb.
  c.PerturbInt(0, *sync);
  c.PerturbInt(1, *inputMode);
  c.Perturb(2, *level);
  return c.Finish(0);
}

template <auto ChannelState>
ViStatus GetOffset(CallScope &c, double *offset) {
  // Same order as GetDelay: module first, then pointer, then copy and Perturb.
  VEXNOR_NEED_MODULE;
  if (!offset) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *offset = (m->state.*ChannelState).offset;
  c.Perturb(0, *offset);
  return c.Finish(0);
}

// The kinds of AFG signal with a modulating frequency, which the module replaces by the one
// it realises.
ViStatus SetModulated(CallScope &c, int call, double f, double a, double ph, double *mod, double p5) {
  // mod is checked here because the model is handed *mod. The call number (71, 72 or 73) tells the
  // model which signal kind the values belong to.
  VEXNOR_NEED_MODULE;
  if (!mod) return c.Finish(VEXNOR_ERROR_PARAMETER);
  return c.Finish(model::SetModulated(m->state.afg, call, f, a, ph, *mod, p5));
}

// Service calls with a text result: the text always tells the outcome.
ViStatus TextService(CallScope &c, int16_t *result, char *text, const char *okText) {
  // text is checked first so every later failure can describe itself in it. With a null text the
  // call returns VEXNOR_ERROR_PARAMETER without looking at the injection or the session.
  if (!text) return c.Finish(VEXNOR_ERROR_PARAMETER);
  // Checks in order: a pending injected status, then the module, then the result pointer. The
  // first failure fixes the status.
  ViStatus status = c.injectedError() ? c.injected() : 0;
  if (status == 0) Need(c, status);
  if (status == 0 && !result) status = VEXNOR_ERROR_PARAMETER;
  // Only errors take this path. The text then holds the status text, and result is not written.
  if (status < 0) {
    WriteStatusText(status, text);
    return c.Finish(status);
  }
  *result = 0;
  WriteText(text, okText);
  return c.Finish(0);
}

ViStatus OutputCheck(CallScope &c, int k, int16_t *result, char *text) {
  // The std::string returned by OutputCheckText lives until the end of this full expression. That
  // covers the whole TextService call, so the c_str pointer stays valid while it is copied.
  return TextService(c, result, text, model::OutputCheckText(k).c_str());
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- session

ViStatus vexnor_init(const char *resourceName, uint16_t idQuery, uint16_t doReset, ViSession *session) {
  // Opened with session 0 because no session exists yet. Out{} holds the place of the session
  // output in the journal arguments.
  CallScope c(__func__, 0, Args(resourceName, idQuery, doReset, Out{}));
  if (c.injectedError()) return c.Finish(c.injected());
  if (!resourceName || !session) return c.Finish(VEXNOR_ERROR_PARAMETER);
  auto &e = c.engine();
  ViSession carrier = 0;
  // Linear search over every carrier. If several carriers share the resource name, the last one
  // found wins, and 0 means none matched.
  for (const auto &cr : e.carriers)
    if (cr.second.config.resourceName == resourceName) carrier = cr.first;
  if (!carrier) return c.Finish(VEXNOR_ERROR_RESOURCE_NOT_FOUND);
  // The module state is built and opened before it is moved into the engine's module list.
  Module m;
  model::Open(m.state, carrier, resourceName);
  // The post-increment gives every successful init a new session number. The output is written
  // only after the module is registered.
  const ViSession s = e.nextSession++;
  e.modules.emplace_back(s, std::move(m));
  *session = s;
  return c.Finish(0);
}

ViStatus vexnor_connect(ViSession session, ViSession carrier, uint16_t mezzanine, uint16_t idQuery,
                        uint16_t doReset) {
  VEXNOR_BEGIN(carrier, mezzanine, idQuery, doReset);
  // Uses c.module() rather than Need, because the module is not yet connected at this point.
  // idQuery goes to the journal only, and doReset is passed on as a bool.
  Module *m = c.module();
  if (!m) return c.Finish(VEXNOR_ERROR_INVALID_SESSION);
  const auto *cr = c.engine().FindCarrier(carrier);
  if (!cr) return c.Finish(VEXNOR_ERROR_RESOURCE_NOT_FOUND);
  return c.Finish(model::Connect(m->state, carrier, cr->config, mezzanine, doReset != 0));
}

ViStatus vexnor_close(ViSession session) {
  VEXNOR_BEGIN();
  // Closing needs an open module but not a connected one.
  Module *m = c.module();
  if (!m) return c.Finish(VEXNOR_ERROR_INVALID_SESSION);
  model::Close(m->state);
  return c.Finish(0);
}

ViStatus vexnor_reset(ViSession session) {
  // Reset, like most calls below, needs a connected module.
  VEXNOR_BEGIN();
  VEXNOR_NEED_MODULE;
  model::Reset(m->state);
  return c.Finish(0);
}

ViStatus vexnor_error_message(ViSession session, ViStatus status, char *text) {
  CallScope c(__func__, session, Args(status, Out{}));
  // A failed call still fills its text output, with the text of its own status.
  const ViStatus result = c.injectedError() ? c.injected() : text ? 0 : VEXNOR_ERROR_PARAMETER;
  // For example, asking for VEXNOR_ERROR_PLD with a valid buffer returns 0 and writes the PLD
  // text. With an injected error, the buffer describes the injected error instead.
  WriteStatusText(result < 0 ? result : status, text);
  return c.Finish(result);
}

ViStatus vexnor_get_temp(ViSession session, double *t1, double *t2) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  // The checks run in this order: injection, module, then both pointers.
  ViStatus status = c.injectedError() ? c.injected() : 0;
  Module *m = nullptr;
  if (status == 0) m = Need(c, status);
  if (status == 0 && (!t1 || !t2)) status = VEXNOR_ERROR_PARAMETER;
  // m is null whenever Need failed, which also set status, so this branch covers every failure.
  // Each non-null output is zeroed before the status is returned.
  if (status < 0 || !m) {
    // The caller shows the values whatever the status: give it zeros.
    if (t1) *t1 = 0.0;
    if (t2) *t2 = 0.0;
    return c.Finish(status);
  }
  // The model writes both temperatures through the checked pointers. Each is then passed to
  // Perturb under its own index.
  model::ReadTemperatures(m->state, *t1, *t2);
  c.Perturb(0, *t1);
  c.Perturb(1, *t2);
  return c.Finish(0);
}

// ------------------------------------------------------- reference source

ViStatus vexnor_setSourceFreq(ViSession session, int32_t source) {
  VEXNOR_BEGIN(source);
  VEXNOR_NEED_MODULE;
  // The reference source belongs to the whole module, not to one channel.
  return c.Finish(model::SetReferenceSource(m->state, source));
}

ViStatus vexnor_getSourceFreq(ViSession session, int32_t *source) {
  VEXNOR_BEGIN(Out{});
  VEXNOR_NEED_MODULE;
  // The pointer is checked only after the module, so the session error wins.
  if (!source) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *source = m->state.refSource;
  c.PerturbInt(0, *source);
  return c.Finish(0);
}

// --------------------------------------------------------------------- AFG

ViStatus vexnor_setStartSourceAFG(ViSession session, int32_t source, uint16_t level) {
  VEXNOR_BEGIN(source, level);
  VEXNOR_NEED_MODULE;
  // The AFG and AWG set calls share model functions and differ only in the channel state they
  // pass.
  return c.Finish(model::SetStartSource(m->state.afg, source, level));
}

ViStatus vexnor_setDelayAFG(ViSession session, double delay) {
  VEXNOR_BEGIN(delay);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetDelay(m->state.afg, delay));
}

ViStatus vexnor_getDelayAFG(ViSession session, double *delay) {
  VEXNOR_BEGIN(Out{});
  // The call scope must be opened here so the journal carries the exported function's name. The
  // getter then takes the scope over.
  return GetDelay<&ModuleState::afg>(c, delay);
}

ViStatus vexnor_setInpAmAFG(ViSession session, uint16_t sync, uint16_t inputMode, double level) {
  VEXNOR_BEGIN(sync, inputMode, level);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetInput(m->state.afg, sync, inputMode, level));
}

ViStatus vexnor_getInpAmAFG(ViSession session, uint16_t *sync, uint16_t *inputMode, double *level) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{});
  return GetInput<&ModuleState::afg>(c, sync, inputMode, level);
}

ViStatus vexnor_setConfChanAFG(ViSession session, uint16_t enable, uint16_t output, double level,
                               int32_t gain) {
  VEXNOR_BEGIN(enable, output, level, gain);
  VEXNOR_NEED_MODULE;
  // The model's status, which may be a warning, is returned unchanged.
  return c.Finish(model::SetAfgChannel(m->state.afg, enable, output, level, gain));
}

ViStatus vexnor_getConfChanAFG(ViSession session, uint16_t *enable, uint16_t *output, double *level,
                               int32_t *gain) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{}, Out{});
  VEXNOR_NEED_MODULE;
  // All four pointers are checked before any write.
  if (!enable || !output || !level || !gain) return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto &a = m->state.afg;
  *enable = a.enable;
  *output = a.output;
  *level = a.level;
  *gain = a.gain;
  // The indices 0 to 3 match the four Out{} slots opened above.
  c.PerturbInt(0, *enable);
  c.PerturbInt(1, *output);
  c.Perturb(2, *level);
  c.PerturbInt(3, *gain);
  return c.Finish(0);
}

ViStatus vexnor_setOffsetAFG(ViSession session, double offset) {
  VEXNOR_BEGIN(offset);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetOffset(m->state.afg, offset));
}

ViStatus vexnor_getOffsetAFG(ViSession session, double *offset) {
  VEXNOR_BEGIN(Out{});
  return GetOffset<&ModuleState::afg>(c, offset);
}

ViStatus vexnor_setParamSignal1AFG(ViSession session, double frequency, double amplitude, double phase) {
  VEXNOR_BEGIN(frequency, amplitude, phase);
  VEXNOR_NEED_MODULE;
  // The kind number selects the signal type. Kinds 1 and 2 take three and four values, and kinds 3
  // to 6 take five.
  return c.Finish(model::SetSignal(m->state.afg, 1, {frequency, amplitude, phase}));
}

ViStatus vexnor_setParamSignal2AFG(ViSession session, double frequency, double amplitude, double phase,
                                   double p4) {
  VEXNOR_BEGIN(frequency, amplitude, phase, p4);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetSignal(m->state.afg, 2, {frequency, amplitude, phase, p4}));
}

ViStatus vexnor_setParModSignal2AFG(ViSession session, int32_t source, double keyFrequency, double duty) {
  VEXNOR_BEGIN(source, keyFrequency, duty);
  VEXNOR_NEED_MODULE;
  // Sets the keying parameters that go with signal kind 2.
  return c.Finish(model::SetKeying(m->state.afg, source, keyFrequency, duty));
}

ViStatus vexnor_setParamSignal3AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetSignal(m->state.afg, 3, {p1, p2, p3, p4, p5}));
}

ViStatus vexnor_setParamSignal4AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetSignal(m->state.afg, 4, {p1, p2, p3, p4, p5}));
}

ViStatus vexnor_setParamSignal5AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetSignal(m->state.afg, 5, {p1, p2, p3, p4, p5}));
}

ViStatus vexnor_setParamSignal6AFG(ViSession session, double p1, double p2, double p3, double p4, double p5) {
  VEXNOR_BEGIN(p1, p2, p3, p4, p5);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetSignal(m->state.afg, 6, {p1, p2, p3, p4, p5}));
}

ViStatus vexnor_setParamSignal71AFG(ViSession session, double frequency, double amplitude, double phase,
                                    double *modulatingFrequency, double p5) {
  // The journal records the requested modulating frequency, read before the model sees it. A null
  // pointer is journalled as 0.0 and then fails in SetModulated, after the module check.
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
  // SetEvents returns no status, so this call succeeds for any on value.
  model::SetEvents(m->state.awg, on);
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
  // The index is passed to the model unchecked. The model alone decides whether it is accepted.
  return c.Finish(model::SetSampleRate(m->state.awg, rateIndex));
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
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetDelay(m->state.awg, delay));
}

ViStatus vexnor_getDelayAWG(ViSession session, double *delay) {
  VEXNOR_BEGIN(Out{});
  return GetDelay<&ModuleState::awg>(c, delay);
}

ViStatus vexnor_setOffsetAWG(ViSession session, double offset) {
  VEXNOR_BEGIN(offset);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetOffset(m->state.awg, offset));
}

ViStatus vexnor_getOffsetAWG(ViSession session, double *offset) {
  VEXNOR_BEGIN(Out{});
  return GetOffset<&ModuleState::awg>(c, offset);
}

ViStatus vexnor_setModeSignalAWG(ViSession session, int32_t mode, int32_t count) {
  VEXNOR_BEGIN(mode, count);
  VEXNOR_NEED_MODULE;
  // Mode and count are stored through the model, which returns the status.
  return c.Finish(model::SetPlayback(m->state.awg, mode, count));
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
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetStartSource(m->state.awg, source, level));
}

ViStatus vexnor_setInpAmAWG(ViSession session, uint16_t sync, uint16_t inputMode, double level) {
  VEXNOR_BEGIN(sync, inputMode, level);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetInput(m->state.awg, sync, inputMode, level));
}

ViStatus vexnor_getInpAmAWG(ViSession session, uint16_t *sync, uint16_t *inputMode, double *level) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{});
  return GetInput<&ModuleState::awg>(c, sync, inputMode, level);
}

ViStatus vexnor_setConfChanAWG(ViSession session, uint16_t enable, uint16_t output, int32_t filter,
                               double amplitude, int32_t gain, uint16_t markers) {
  VEXNOR_BEGIN(enable, output, filter, amplitude, gain, markers);
  VEXNOR_NEED_MODULE;
  return c.Finish(model::SetAwgChannel(m->state.awg, enable, output, filter, amplitude, gain, markers));
}

ViStatus vexnor_getConfChanAWG(ViSession session, uint16_t *enable, uint16_t *output, int32_t *filter,
                               double *amplitude, int32_t *gain, uint16_t *markers) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{}, Out{}, Out{}, Out{});
  VEXNOR_NEED_MODULE;
  // All six pointers must be present, or nothing is written.
  if (!enable || !output || !filter || !amplitude || !gain || !markers)
    return c.Finish(VEXNOR_ERROR_PARAMETER);
  const auto &w = m->state.awg;
  *enable = w.enable;
  *output = w.output;
  *filter = w.filter;
  *amplitude = w.amplitude;
  *gain = w.gain;
  *markers = w.markers;
  // The indices 0 to 5 follow the output order.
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
  // Announcing the total comes before the writeDataAWG blocks, which are checked against it.
  return c.Finish(model::AnnounceTransfer(m->state.awg, totalSamples));
}

ViStatus vexnor_writeDataAWG(ViSession session, uint32_t count, uint16_t first, const double *samples) {
  // The sample array is not journalled. Out{} only holds its place, and count and first are
  // recorded.
  VEXNOR_BEGIN(count, first, Out{});
  VEXNOR_NEED_MODULE;
  return c.Finish(model::WriteSamples(m->state.awg, count, first, samples));
}

// -------------------------------------------------------------- generation

ViStatus vexnor_start(ViSession session, uint16_t channel) {
  VEXNOR_BEGIN(channel);
  VEXNOR_NEED_MODULE;
  // Playback starts only after a successful start of the AWG channel, timed by the engine clock.
  // An AFG start, or a failed start, leaves playback untouched.
  const ViStatus status = model::Start(m->state, channel);
  if (status == 0 && channel == VEXNOR_CHANNEL_AWG) model::BeginPlayback(m->state.awg, model::Now(c.engine()));
  return c.Finish(status);
}

ViStatus vexnor_stop(ViSession session, uint16_t channel) {
  VEXNOR_BEGIN(channel);
  VEXNOR_NEED_MODULE;
  // Stopping is left wholly to the model's status.
  return c.Finish(model::Stop(m->state, channel));
}

ViStatus vexnor_state(ViSession session, int32_t *stateAWG, int32_t *stateAFG,
                      int32_t info[VEXNOR_STATE_INFO_SIZE]) {
  VEXNOR_BEGIN(Out{}, Out{}, Out{});
  VEXNOR_NEED_MODULE;
  // Every poll first passes the current engine time to EndPlayback and then calls AdvanceState.
  // Reading the state therefore also moves it on, and two polls with nothing in between can report
  // different states.
  model::EndPlayback(*m, model::Now(c.engine()));
  model::AdvanceState(*m);
  // Each output is optional. The call returns 0 even when all three are null.
  if (stateAWG) *stateAWG = m->state.awg.state;
  if (stateAFG) *stateAFG = m->state.afg.state;
  if (info) model::TransferInfo(m->state, info);
  return c.Finish(0);
}

// ----------------------------------------------------------------- service

ViStatus vexnor_self_test(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  // The scope is opened here so the journal names the exported call. The checks run in
  // TextService.
  return TextService(c, result, text, model::kSelfTestText);
}

ViStatus vexnor_testOK_off1(ViSession session, int16_t *result, char *text) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  // The number passed (1 to 5) selects which output check's text is returned.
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
  // Loading and programming always report success once the module is connected. Only the verify
  // call can return a model status.
  model::LoadPld(m->state);
  return c.Finish(0);
}

ViStatus vexnor_prgPLD(ViSession session) {
  VEXNOR_BEGIN();
  VEXNOR_NEED_MODULE;
  model::ProgramPld(m->state);
  return c.Finish(0);
}

ViStatus vexnor_vrfPLD(ViSession session) {
  VEXNOR_BEGIN();
  VEXNOR_NEED_MODULE;
  return c.Finish(model::VerifyPld(m->state));
}

ViStatus vexnor_revision_query(ViSession session, char *driverRevision, char *moduleRevision) {
  CallScope c(__func__, session, Args(Out{}, Out{}));
  // Unlike TextService, both pointers are checked before the module.
  ViStatus status = c.injectedError() ? c.injected() : 0;
  if (status == 0 && (!driverRevision || !moduleRevision)) status = VEXNOR_ERROR_PARAMETER;
  if (status == 0) Need(c, status);
  if (status < 0) {
    // On any error the status text goes into driverRevision, if given, and moduleRevision becomes
    // empty.
    WriteStatusText(status, driverRevision);
    if (moduleRevision) moduleRevision[0] = '\0';
    return c.Finish(status);
  }
  // Both texts are fixed, and each is cut to VEXNOR_TEXT_SIZE bytes.
  WriteText(driverRevision, model::kDriverRevision);
  WriteText(moduleRevision, model::kModuleRevision);
  return c.Finish(0);
}

ViStatus vexnor_setADCMode(ViSession session, int32_t mode, int32_t channel) {
  VEXNOR_BEGIN(mode, channel);
  VEXNOR_NEED_MODULE;
  // Mode and channel go to the model, which returns the status.
  return c.Finish(model::SetAdcMode(m->state, mode, channel));
}

ViStatus vexnor_readADC(ViSession session, double *volts) {
  VEXNOR_BEGIN(Out{});
  VEXNOR_NEED_MODULE;
  if (!volts) return c.Finish(VEXNOR_ERROR_PARAMETER);
  *volts = model::ReadAdc(m->state);
  c.Perturb(0, *volts);
  return c.Finish(0);
}

ViStatus vexnor_writeDateDDS(ViSession session, uint16_t address, const uint16_t words[4]) {
  // The four words are journalled one by one, or zeros if the pointer is null. The null check
  // itself comes only after the module check.
  VEXNOR_BEGIN(address, words ? words[0] : 0, words ? words[1] : 0, words ? words[2] : 0,
               words ? words[3] : 0);
  VEXNOR_NEED_MODULE;
  if (!words) return c.Finish(VEXNOR_ERROR_PARAMETER);
  model::WriteDds(m->state, address, words);
  return c.Finish(0);
}

ViStatus vexnor_readDateDDS(ViSession session, uint16_t address, uint16_t words[4]) {
  VEXNOR_BEGIN(address, Out{});
  VEXNOR_NEED_MODULE;
  // The model fills all four words at that address.
  if (!words) return c.Finish(VEXNOR_ERROR_PARAMETER);
  model::ReadDds(m->state, address, words);
  return c.Finish(0);
}

}  // extern "C"
