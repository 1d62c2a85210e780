// The signal's owner writes its header, storage and flags: none of these is named.
namespace wavsmith {
DateSignalRecord DateSignal{};
int32_t QuitFlag = 0;
void SetSamplingRate(double frequency, double dt) {
  DateSignal.samplingFrequency = frequency;
  DateSignal.dt = dt;
}
void AdoptStateRecord(const DateSignalRecord &record) { DateSignal = record; }
void TakeOverSamples(std::vector<float> &&samples) { MasSignal = std::move(samples); }
}  // namespace wavsmith
