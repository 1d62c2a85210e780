#include "formula/formula_eval.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <type_traits>

#include "formula/formula_functions.h"

namespace wavsmith {

namespace formula_detail {

double NumberOf(const char *text) {
  double v = 0.0;
  const char *end = text + std::strlen(text);
  std::from_chars(text, end, v, std::chars_format::fixed);
  return v;
}

}  // namespace formula_detail

using namespace formula_detail;

namespace {

// Samples per block: every register is one block of doubles.
constexpr std::size_t kBlock = 512;
// Samples per group: a block goes through the whole program a group at a time. Half a block:
// the operations' turns cost less per sample than with smaller groups, and a group's registers
// still sit in the first-level cache (with whole blocks a sine alone ran a few per cent slower).
constexpr std::size_t kGroup = 256;
// Blocks per chunk handed to a thread: at most (while much work is left) and at least (the last
// ones).
constexpr std::size_t kChunkBlocks = 32;
constexpr std::size_t kLastChunkBlocks = 2;
// Samples per thread at least: their evaluation takes some hundred microseconds, many times
// what starting a thread costs.
constexpr std::size_t kSamplesPerThread = 65536;
// Distance of registers in the work area: a little more than a block, so that
// loads and stores of neighbouring registers do not alias on 4 KiB pages.
constexpr std::size_t kStride = kBlock + 8;
// Register number of the time row (read in place, never written).
constexpr int kTimeReg = -1;
// Doubles in a cache line.
constexpr std::size_t kLineDoubles = 8;
static_assert(kStride % kLineDoubles == 0 && kBlock % kLineDoubles == 0);

// The first cache-line boundary at or after p (p has kLineDoubles doubles to spare).
double *AlignedToLine(double *p) {
  const std::uintptr_t line = kLineDoubles * sizeof(double);
  const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
  return p + ((line - a % line) % line) / sizeof(double);
}

}  // namespace

namespace {

// The additions of dt from t on that each add the same exact amount: how many (0 when the next
// one must be made alone) and the amount.
struct UniformAdditions {
  std::size_t count = 0;
  double step = 0.0;
};

// The sum is the chain of additions t += dt, but the chain need not be walked one addition at a
// time: while t stays within one binade [2^e, 2^(e+1)), whose numbers are the multiples of its
// ulp u, every addition adds the same amount, dt rounded to a multiple of u (unless dt / u is
// exactly halfway, when the rounding depends on t's last bit). So the additions that keep t in
// its binade can be taken at once, exactly, and only the ones that cross into the next binade
// (and halfway cases) are made one by one.
UniformAdditions UniformFrom(double t, double dt) {
  if (!(t > 0.0) || !(dt > 0.0) || !std::isfinite(t) || !std::isfinite(dt) || t < 0x1p-1000) return {};
  int e = 0;
  std::frexp(t, &e);                                       // t in [2^(e-1), 2^e)
  const double limit = std::ldexp(1.0, e);
  const double u = std::ldexp(1.0, e - 53);                // ulp of t
  const double q = dt / u;                                 // exact: u is a power of two
  const double steps = std::nearbyint(q);
  if (q - std::floor(q) == 0.5 || steps < 1.0 || q >= 0x1p52) return {};
  // Additions that land strictly below limit - u stay on this binade's grid.
  const double room = (limit - t) / u;                     // whole ulps up to the limit (exact)
  const double k = std::floor((room - 1.0) / steps);
  if (k < 1.0) return {};
  // k * steps < 2^53 ulps: every multiple of the step up to k is exact, and so is t plus it.
  return {static_cast<std::size_t>(k), steps * u};
}

}  // namespace

// The result is the chain's, bit for bit.
double RunningTime(double t, double dt, std::size_t index) {
  while (index > 0) {
    const UniformAdditions run = UniformFrom(t, dt);
    if (run.count == 0) {
      t += dt;
      --index;
      continue;
    }
    const std::size_t take = std::min(index, run.count);
    t += static_cast<double>(take) * run.step;               // a multiple of u within the binade: exact
    index -= take;
  }
  return t;
}

namespace {

double Fold(char op, double a, double b) {
  switch (op) {
    case '^': return Power(a, b);
    case '*': return a * b;
    case '/': return a / b;
    case '+': return a + b;
    case '-': return a - b;
  }
  return a;
}

// Builds the operation list of a program from the node tables.
class Builder {
 public:
  using Value = FormulaProgram::Value;
  using Instr = FormulaProgram::Instr;

  Builder(const CompiledFormula &f, const FormulaComponents &c, double dt,
          std::vector<Instr> &code)
      : f_(f), c_(c), dt_(dt), code_(code) {}

  Value Build() {
    Value call[kFormulaMaxNodes], ww[kFormulaMaxNodes], mm[kFormulaMaxNodes];
    for (int n = 0; n < f_.Formula.count; ++n) {
      for (int k = 0; k < f_.wwCount[n]; ++k) {
        const int m = f_.wwFirst[n] + k;
        ww[m] = Keep(Node(f_.FormulaWW.nodes[m], call, ww, mm));
      }
      const FormulaNode &node = f_.Formula.nodes[n];
      const int fn = f_.function[n];
      if (fn == kFnShift) {
        call[n] = Keep(ShiftNode(node));
      } else {
        call[n] = Keep(ApplyFunction(fn, Node(node, call, ww, mm)));
      }
    }
    for (int g = 0; g < f_.FormulaMM.count; ++g) {
      mm[g] = Keep(Node(f_.FormulaMM.nodes[g], call, ww, mm));
    }
    return f_.FormulaMM.count > 0 ? mm[f_.FormulaMM.count - 1] : Value{};
  }

  int Registers() const { return registers_; }

 private:
  int NewReg() {
    if (!free_.empty()) {
      const int r = free_.back();
      free_.pop_back();
      return r;
    }
    return registers_++;
  }
  void Release(const Value &v) {
    if (v.vector && v.owned) free_.push_back(v.reg);
  }
  static Value Keep(Value v) {
    v.owned = false;  // a node's value: later nodes read it, never write it
    return v;
  }
  static Value Scalar(double s) { return Value{false, s, 0, false}; }

  Value Component(int number) {
    for (auto &[n, reg] : gathered_) {
      if (n == number) return Value{true, 0.0, reg, false};
    }
    const int slot = c_.SlotOf(number);
    std::span<const double> row;
    if (slot >= 0 && c_.row) row = c_.row(slot);
    Instr in{};
    in.kind = Instr::Gather;
    in.dst = NewReg();
    in.scalar = dt_;
    in.row = row.empty() ? nullptr : row.data();
    in.rowLen = static_cast<int64_t>(row.size());
    code_.push_back(in);
    gathered_.push_back({number, in.dst});
    return Value{true, 0.0, in.dst, false};
  }

  Value Load(const FormulaToken &t, const Value *call, const Value *ww, const Value *mm) {
    const char c = t.text[0];
    if (c >= '0' && c <= '9') return Scalar(NumberOf(t.text));
    switch (c) {
      case 'x': case 'X': case 't': return Value{true, 0.0, kTimeReg, false};
      case 'K': return Component(t.ref);
      case 'f': return call[t.ref];
      case 'm': return mm[t.ref];
      case 'w': return ww[t.ref];
      case 'P': return Scalar(3.14159265358979323846);
      case 'e': return Scalar(2.71828182845904523536);
      default: return Scalar(0.0);
    }
  }

  Value Negate(Value v) {
    if (!v.vector) return Scalar(-v.scalar);
    Instr in{};
    in.kind = Instr::Negate;
    in.a = v.reg;
    in.dst = v.owned ? v.reg : NewReg();
    code_.push_back(in);
    return Value{true, 0.0, in.dst, true};
  }

  Value Combine(char op, Value a, Value b) {
    if (!a.vector && !b.vector) return Scalar(Fold(op, a.scalar, b.scalar));
    Instr in{};
    in.kind = Instr::Binary;
    in.op = op;
    if (a.vector && b.vector) {
      in.mode = 0;
      in.a = a.reg;
      in.b = b.reg;
    } else if (a.vector) {
      in.mode = 1;
      in.a = a.reg;
      in.scalar = b.scalar;
    } else {
      in.mode = 2;
      in.b = b.reg;
      in.scalar = a.scalar;
    }
    // Element-wise: the result may overwrite either operand's temporary.
    if (a.vector && a.owned) {
      in.dst = a.reg;
      Release(b);
    } else if (b.vector && b.owned) {
      in.dst = b.reg;
    } else {
      in.dst = NewReg();
    }
    code_.push_back(in);
    return Value{true, 0.0, in.dst, true};
  }

  // The folding of one node, in the evaluator's order: the leading sign,
  // powers left to right, products and quotients, sums and differences.
  Value Node(const FormulaNode &node, const Value *call, const Value *ww, const Value *mm) {
    int n = std::clamp<int>(node.count, 1, kFormulaMaxOperands);
    Value v[kFormulaMaxOperands];
    char op[kFormulaMaxOperands] = {};
    for (int i = 0; i < n; ++i) {
      v[i] = Load(node.tokens[i], call, ww, mm);
      op[i] = node.tokens[i].op;
    }
    const bool minus = op[0] == '-';
    const bool powerAfterFirst = n > 1 && op[1] == '^';
    if (minus && !powerAfterFirst) v[0] = Negate(v[0]);

    auto pass = [&](auto matches) {
      for (int i = 1; i < n;) {
        if (matches(op[i])) {
          v[i - 1] = Combine(op[i], v[i - 1], v[i]);
          for (int k = i; k + 1 < n; ++k) {
            v[k] = v[k + 1];
            op[k] = op[k + 1];
          }
          --n;
        } else {
          ++i;
        }
      }
    };
    pass([](char o) { return o == '^'; });
    if (minus && powerAfterFirst) v[0] = Negate(v[0]);
    pass([](char o) { return o == '*' || o == '/'; });
    pass([](char o) { return o == '+' || o == '-'; });
    // Operators other than these (none are compiled) leave their operand out.
    for (int i = 1; i < n; ++i) Release(v[i]);
    return v[0];
  }

  Value ApplyFunction(int fn, Value arg) {
    if (!arg.vector) return Scalar(Apply(fn, arg.scalar, dt_ / 2));
    Instr in{};
    in.kind = Instr::Function;
    in.function = static_cast<int16_t>(fn);
    in.a = arg.reg;
    in.dst = arg.owned ? arg.reg : NewReg();
    in.scalar = dt_ / 2;
    code_.push_back(in);
    return Value{true, 0.0, in.dst, true};
  }

  Value ShiftNode(const FormulaNode &node) {
    Instr in{};
    in.kind = Instr::Shift;
    const int slot = node.tokens[0].text[0] == 'K' ? c_.SlotOf(node.tokens[0].ref) : -1;
    std::span<const double> row;
    if (slot >= 0 && c_.row) row = c_.row(slot);
    in.row = row.empty() ? nullptr : row.data();
    in.rowLen = static_cast<int64_t>(row.size());
    if (node.count > 1) {
      in.shift = ShiftOf(node.tokens[1].text);
      in.advance = node.tokens[1].op == '-';
    }
    in.dst = NewReg();
    code_.push_back(in);
    return Value{true, 0.0, in.dst, true};
  }

  const CompiledFormula &f_;
  const FormulaComponents &c_;
  double dt_;
  std::vector<Instr> &code_;
  int registers_ = 0;
  std::vector<int> free_;
  std::vector<std::pair<int, int>> gathered_;
};

template <class F>
void BinaryLoop(const FormulaProgram::Instr &in, double *d, const double *a,
                const double *b, std::size_t n, F f) {
  const double s = in.scalar;
  switch (in.mode) {
    case 0:
      for (std::size_t j = 0; j < n; ++j) d[j] = f(a[j], b[j]);
      break;
    case 1:
      for (std::size_t j = 0; j < n; ++j) d[j] = f(a[j], s);
      break;
    default:
      for (std::size_t j = 0; j < n; ++j) d[j] = f(s, b[j]);
      break;
  }
}

// The functions taken from the vector math library.
constexpr bool IsLibraryFunction(int f) {
  return f == kFnSin || f == kFnCos || f == kFnTan || f == kFnTg || f == kFnCtg || f == kFnExp || f == kFnLn ||
         f == kFnLog10;
}

// The library function of a function code.
constexpr LibraryFn LibraryFnOf(int f) {
  return f == kFnSin     ? LibraryFn::Sin
         : f == kFnCos   ? LibraryFn::Cos
         : f == kFnExp   ? LibraryFn::Exp
         : f == kFnLn    ? LibraryFn::Log
         : f == kFnLog10 ? LibraryFn::Log10
                         : LibraryFn::Tan;
}

// What a function code does to the library function's values over n samples, as Apply does one
// at a time.
void FinishLibraryValues(int f, double *d, std::size_t n) {
  if (f == kFnCtg) {
    for (std::size_t j = 0; j < n; ++j) d[j] = 1.0 / d[j];
  } else if (f == kFnLn || f == kFnLog10) {
    // Only a zero gives minus infinity (d may be the argument's own block, so the value is what
    // tells).
    for (std::size_t j = 0; j < n; ++j)
      if (d[j] == -std::numeric_limits<double>::infinity()) d[j] = kLogOfZero;
  }
}

// d = f(a) over n samples, for the functions other than the library's.
template <int F>
void FunctionLoop(double *d, const double *a, std::size_t n, double halfDt) {
  for (std::size_t j = 0; j < n; ++j) d[j] = Apply(F, a[j], halfDt);
}

// A chain step with its operand found for the block at hand.
struct ChainOp {
  int code = 0;  // Code() of the step
  const double *p = nullptr;
  double s = 0.0;
};

constexpr int kSquareCode = 16, kNegateCode = 17, kAbsCode = 18;

// v op x (Right) or x op v (Left), with x from a register or a scalar: 0 .. 15; then the
// steps without an operand.
int Code(const FormulaProgram::ChainStep &step) {
  using Step = FormulaProgram::ChainStep;
  switch (step.kind) {
    case Step::Square: return kSquareCode;
    case Step::Negate: return kNegateCode;
    case Step::Abs: return kAbsCode;
    case Step::Right:
    case Step::Left:
      break;
  }
  const int op = step.op == '+' ? 0 : step.op == '-' ? 1 : step.op == '*' ? 2 : 3;
  return op + (step.kind == Step::Left ? 4 : 0) + (step.reg == FormulaProgram::kScalarOperand ? 8 : 0);
}

// Thirty-two samples in eight vector values, or one sample: the same steps serve both, and each
// lane goes through the same operations as a sample taken alone. Vector values pass by reference
// only, and everything here is inlined into the block loops (built for AVX2 and for the
// baseline), where the running values stay in registers.
#define FORMULA_INLINE __attribute__((always_inline)) inline
using Lanes = double __attribute__((vector_size(32)));
using LaneBits = long long __attribute__((vector_size(32)));

FORMULA_INLINE void LoadAt(Lanes &v, const double *p) { std::memcpy(&v, p, sizeof v); }
FORMULA_INLINE void LoadAt(double &v, const double *p) { v = *p; }
FORMULA_INLINE void Splat(Lanes &v, double s) { v = Lanes{s, s, s, s}; }
FORMULA_INLINE void Splat(double &v, double s) { v = s; }
FORMULA_INLINE void Magnitude(Lanes &v) {
  v = reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(v) & 0x7FFFFFFFFFFFFFFFLL);
}
FORMULA_INLINE void Magnitude(double &v) { v = std::fabs(v); }

// times[j] = the running time j additions of dt after t, for j in [0, n); t is left n additions
// on. Where the additions add one exact amount (UniformFrom), time j is t plus j times it, which
// the processor forms several lanes at a time with no chain of additions to wait on; the same
// sums, bit for bit.
FORMULA_INLINE void FillTimes(double *times, std::size_t n, double &t, double dt) {
  std::size_t j = 0;
  while (j < n) {
    const UniformAdditions run = UniformFrom(t, dt);
    if (run.count == 0) {
      times[j++] = t;
      t += dt;
      continue;
    }
    const std::size_t m = std::min(run.count, n - j);
    double *at = times + j;
    std::size_t k = 0;
    // Lane k holds t + k * step; eight lanes on, each lane is still such a sum, exact (any lane
    // past m is never stored).
    const double s = run.step;
    Lanes v0 = Lanes{t, t + s, t + 2 * s, t + 3 * s}, v1 = Lanes{t + 4 * s, t + 5 * s, t + 6 * s, t + 7 * s};
    const Lanes eight = Lanes{8 * s, 8 * s, 8 * s, 8 * s};
    for (; k + 8 <= m; k += 8) {
      std::memcpy(at + k, &v0, sizeof v0);
      std::memcpy(at + k + 4, &v1, sizeof v1);
      v0 += eight;
      v1 += eight;
    }
    for (; k < m; ++k) at[k] = t + static_cast<double>(k) * s;
    t += static_cast<double>(m) * s;
    j += m;
  }
}

// V vectors of four samples held in registers.
template <int V>
struct VectorSamples {
  using Value = Lanes;
  static constexpr std::size_t kCount = 4 * V;
  Lanes v[V];
  FORMULA_INLINE void Load(const double *p) {
#pragma GCC unroll 16
    for (int k = 0; k < V; ++k) LoadAt(v[k], p + 4 * k);
  }
  FORMULA_INLINE void Store(double *p) const {
#pragma GCC unroll 16
    for (int k = 0; k < V; ++k) std::memcpy(p + 4 * k, &v[k], sizeof v[k]);
  }
  template <class F>
  FORMULA_INLINE void With(const double *p, F f) {
#pragma GCC unroll 16
    for (int k = 0; k < V; ++k) {
      Lanes x;
      LoadAt(x, p + 4 * k);
      f(v[k], x);
    }
  }
  template <class F>
  FORMULA_INLINE void With(const Lanes &x, F f) {
#pragma GCC unroll 16
    for (int k = 0; k < V; ++k) f(v[k], x);
  }
};
// Eight vectors: each step chosen serves 32 samples, and the values and an operand still fit the
// processor's sixteen vector registers.
using ChainSamples = VectorSamples<8>;

struct OneSample {
  using Value = double;
  static constexpr std::size_t kCount = 1;
  double v0;
  FORMULA_INLINE void Load(const double *p) { v0 = *p; }
  FORMULA_INLINE void Store(double *p) const { *p = v0; }
  template <class F>
  FORMULA_INLINE void With(const double *p, F f) {
    double x = *p;
    f(v0, x);
  }
  template <class F>
  FORMULA_INLINE void With(const double &x, F f) {
    f(v0, x);
  }
};

// The steps on the running values of the samples from j on.
template <class Q>
FORMULA_INLINE void ChainSteps(const ChainOp *ops, std::size_t count, Q &q, std::size_t j) {
  auto add = [](auto &v, const auto &x) __attribute__((always_inline)) { v = v + x; };
  auto sub = [](auto &v, const auto &x) __attribute__((always_inline)) { v = v - x; };
  auto mul = [](auto &v, const auto &x) __attribute__((always_inline)) { v = v * x; };
  auto div = [](auto &v, const auto &x) __attribute__((always_inline)) { v = v / x; };
  auto addTo = [](auto &v, const auto &x) __attribute__((always_inline)) { v = x + v; };
  auto subFrom = [](auto &v, const auto &x) __attribute__((always_inline)) { v = x - v; };
  auto mulTo = [](auto &v, const auto &x) __attribute__((always_inline)) { v = x * v; };
  auto divInto = [](auto &v, const auto &x) __attribute__((always_inline)) { v = x / v; };
  auto square = [](auto &v, const auto &) __attribute__((always_inline)) { v = v * v; };
  auto negate = [](auto &v, const auto &) __attribute__((always_inline)) { v = -v; };
  auto magnitude = [](auto &v, const auto &) __attribute__((always_inline)) { Magnitude(v); };
  for (std::size_t k = 0; k < count; ++k) {
    const ChainOp &o = ops[k];
    // Every step has an operand block (the source for those that read none), so the address
    // needs no test.
    const double *p = o.p + j;
    typename Q::Value s;
    Splat(s, o.s);
    switch (o.code) {
      case 0: q.With(p, add); break;
      case 1: q.With(p, sub); break;
      case 2: q.With(p, mul); break;
      case 3: q.With(p, div); break;
      case 4: q.With(p, addTo); break;
      case 5: q.With(p, subFrom); break;
      case 6: q.With(p, mulTo); break;
      case 7: q.With(p, divInto); break;
      case 8: q.With(s, add); break;
      case 9: q.With(s, sub); break;
      case 10: q.With(s, mul); break;
      case 11: q.With(s, div); break;
      case 12: q.With(s, addTo); break;
      case 13: q.With(s, subFrom); break;
      case 14: q.With(s, mulTo); break;
      case 15: q.With(s, divInto); break;
      case kSquareCode: q.With(s, square); break;
      case kNegateCode: q.With(s, negate); break;
      case kAbsCode: q.With(s, magnitude); break;
      default: __builtin_unreachable();
    }
  }
}

// d = the chain over samples [from, to) of the block `source`: 32 samples at a time, the
// rest one by one.
FORMULA_INLINE void RunChain(const ChainOp *ops, std::size_t count, const double *source, double *d,
                             std::size_t from, std::size_t to) {
  std::size_t j = from;
  for (; j + ChainSamples::kCount <= to; j += ChainSamples::kCount) {
    ChainSamples q;
    q.Load(source + j);
    ChainSteps(ops, count, q, j);
    q.Store(d + j);
  }
  for (; j < to; ++j) {
    OneSample q;
    q.Load(source + j);
    ChainSteps(ops, count, q, j);
    q.Store(d + j);
  }
}

// Samples per piece where a chain runs beside a library function.
constexpr std::size_t kPiece = ChainSamples::kCount;

// A library function over samples [from, to) of its blocks (argument a, result d) with a chain
// that does not depend on it (source, result into), a piece at a time: the chain on a piece,
// then the function. The chain's work (its divisions above all, which occupy the divider for
// many cycles each) then overlaps the function's calls, as it would in a loop written for the
// one formula; a whole group of divisions at once would fill the processor's queues and stall
// it. Kept out of line so that the main block loop is compiled as it is without it.
__attribute__((noinline, target_clones("avx2", "default"))) void FunctionBesideChain(
    LibraryRoutine routine, int function, const double *a, double s, double *d, const ChainOp *ops,
    std::size_t count, const double *source, double *into, std::size_t from, std::size_t to) {
  for (std::size_t p = from; p < to; p += kPiece) {
    const std::size_t e = std::min(to, p + kPiece);
    RunChain(ops, count, source, into, p, e);
    routine(a + p, d + p, e - p, s);
    FinishLibraryValues(function, d + p, e - p);
  }
}
#undef FORMULA_INLINE

}  // namespace

FormulaProgram::FormulaProgram(const CompiledFormula &formula,
                               const FormulaComponents &components, double dt)
    : dt_(dt) {
  Builder builder(formula, components, dt, code_);
  result_ = builder.Build();
  registers_ = builder.Registers();
  // The last operation forms the result when it writes the result's register; nothing reads
  // that register after it within a block.
  if (result_.vector && !code_.empty() && code_.back().dst == result_.reg) directAt_ = code_.size() - 1;
  FormChains();
  Schedule();
}

// The operations run in the order written, except that a chain with a division runs beside a
// library function that neither depends on it nor feeds it, piece by piece
// (FunctionBesideChain): a division occupies the divider for many cycles and, a group of them
// taken alone, holds up everything behind it, while beside the function's calls it costs almost
// nothing. The pair takes the place of the earlier of the two, and every other operation moves
// only as far as that needs: an operation runs after every one that writes a register it
// reads, every one that reads a register it writes and every one that writes the same
// register, as in the order written, so every register holds the same value wherever it is
// read. Every operation works sample by sample, so the two of a pair taken a piece at a time
// give the same samples.
void FormulaProgram::Schedule() {
  const std::size_t count = code_.size();
  std::vector<std::size_t> units;
  for (std::size_t i = 0; i < count; ++i)
    if (chainOf_[i] == -1 || (chainOf_[i] >= 0 && chainEnd_[static_cast<std::size_t>(chainOf_[i])] == i))
      units.push_back(i);
  const std::size_t n = units.size();
  // The registers each operation reads, and the one it writes (none for the one writing the
  // output).
  std::vector<std::vector<int>> reads(n);
  std::vector<int> writes(n);
  for (std::size_t u = 0; u < n; ++u) {
    const std::size_t i = units[u];
    const Instr &in = code_[i];
    std::vector<int> &r = reads[u];
    if (const int c = chainOf_[i]; c >= 0) {
      const Chain &chain = chains_[static_cast<std::size_t>(c)];
      r.push_back(chain.source);
      for (const ChainStep &step : chain.steps)
        if ((step.kind == ChainStep::Right || step.kind == ChainStep::Left) && step.reg != kScalarOperand)
          r.push_back(step.reg);
    } else if (const int product = argumentOf_[i]; product >= 0) {
      const Instr &p = code_[static_cast<std::size_t>(product)];
      r.push_back(p.mode == 2 ? p.b : p.a);
    } else {
      if (in.kind == Instr::Negate || in.kind == Instr::Function || (in.kind == Instr::Binary && in.mode != 2))
        r.push_back(in.a);
      if (in.kind == Instr::Binary && in.mode != 1) r.push_back(in.b);
    }
    writes[u] = i == directAt_ ? kTimeReg : in.dst;
  }
  auto has = [](const std::vector<int> &regs, int r) { return std::find(regs.begin(), regs.end(), r) != regs.end(); };
  // after(v, u): v must run after u, directly or through others (one bit per pair, rows of
  // `words` words).
  const std::size_t words = (n + 63) / 64;
  std::vector<uint64_t> bits(n * words, 0);
  auto after = [&](std::size_t v, std::size_t u) { return (bits[v * words + u / 64] >> (u % 64) & 1) != 0; };
  for (std::size_t v = 0; v < n; ++v) {
    for (std::size_t u = 0; u < v; ++u) {
      const bool w = writes[u] != kTimeReg, x = writes[v] != kTimeReg;
      if ((w && has(reads[v], writes[u])) || (x && has(reads[u], writes[v])) || (w && x && writes[u] == writes[v])) {
        bits[v * words + u / 64] |= uint64_t{1} << (u % 64);
        for (std::size_t k = 0; k < words; ++k) bits[v * words + k] |= bits[u * words + k];
      }
    }
  }
  auto library = [&](std::size_t u) {
    return code_[units[u]].kind == Instr::Function && IsLibraryFunction(code_[units[u]].function);
  };
  auto divides = [&](std::size_t u) {
    const int c = chainOf_[units[u]];
    if (c < 0) return false;
    for (const ChainStep &step : chains_[static_cast<std::size_t>(c)].steps)
      if ((step.kind == ChainStep::Right || step.kind == ChainStep::Left) && step.op == '/') return true;
    return false;
  };
  // Pairs: each dividing chain with the first library function unrelated to it.
  std::vector<std::size_t> partner(n, kNoDirect);
  for (std::size_t c = 0; c < n; ++c) {
    if (!divides(c)) continue;
    for (std::size_t f = 0; f < n; ++f) {
      if (!library(f) || partner[f] != kNoDirect || after(c, f) || after(f, c)) continue;
      partner[c] = f;
      partner[f] = c;
      break;
    }
  }
  // The order: repeatedly the first operation (a pair at its earlier half) whose predecessors
  // have all run, both halves' for a pair. Two pairs can wait for each other (the quotient of
  // one feeding the function of the other, and the other way round); the written order, without
  // pairs, is kept then.
  order_.clear();
  beside_.clear();
  std::vector<bool> done(n, false);
  auto ready = [&](std::size_t u) {
    for (std::size_t k = 0; k < u; ++k)
      if (after(u, k) && !done[k]) return false;
    return true;
  };
  for (std::size_t left = n; left > 0;) {
    std::size_t u = 0;
    for (; u < n; ++u) {
      const std::size_t p = partner[u];
      if (done[u] || (p != kNoDirect && p < u)) continue;
      if (ready(u) && (p == kNoDirect || ready(p))) break;
    }
    if (u == n) {
      order_ = units;
      beside_.assign(n, kNoDirect);
      return;
    }
    const std::size_t p = partner[u];
    const std::size_t fn = p == kNoDirect || library(u) ? u : p;
    order_.push_back(units[fn]);
    beside_.push_back(p == kNoDirect ? kNoDirect : units[fn == u ? p : u]);
    done[u] = true;
    --left;
    if (p != kNoDirect) {
      done[p] = true;
      --left;
    }
  }
}

// Element-wise operations whose results feed one another are joined into chains that take one
// pass over a block instead of one each. An operation joins the chain whose last operation made
// its operand when nothing else reads that result, and when every other operand the chain
// reads still holds, where the chain runs (at its last operation), the value it had where it was
// read. The chain's operations stay in their order on every sample, so the samples are the
// same.
void FormulaProgram::FormChains() {
  const std::size_t count = code_.size();
  chainOf_.assign(count, -1);
  chains_.clear();
  chainEnd_.clear();
  // The operation whose result each read takes (-1: the times or a value from before any
  // operation), and how many reads each result has.
  std::vector<int> fromA(count, -1), fromB(count, -1), reads(count, 0);
  std::vector<int> last(static_cast<std::size_t>(std::max(registers_, 0)), -1);
  auto readsA = [&](const Instr &in) {
    return in.kind == Instr::Negate || in.kind == Instr::Function || (in.kind == Instr::Binary && in.mode != 2);
  };
  auto readsB = [&](const Instr &in) { return in.kind == Instr::Binary && in.mode != 1; };
  auto writer = [&](int reg) { return reg >= 0 && reg < registers_ ? last[static_cast<std::size_t>(reg)] : -1; };
  for (std::size_t i = 0; i < count; ++i) {
    const Instr &in = code_[i];
    if (readsA(in) && (fromA[i] = writer(in.a)) >= 0) ++reads[static_cast<std::size_t>(fromA[i])];
    if (readsB(in) && (fromB[i] = writer(in.b)) >= 0) ++reads[static_cast<std::size_t>(fromB[i])];
    if (in.dst >= 0 && in.dst < registers_) last[static_cast<std::size_t>(in.dst)] = static_cast<int>(i);
  }
  // The result register is read once more, after the block, when the last operation does not
  // write the output itself.
  if (directAt_ == kNoDirect && result_.vector && writer(result_.reg) >= 0)
    ++reads[static_cast<std::size_t>(writer(result_.reg))];

  auto chainable = [&](std::size_t i) {
    const Instr &in = code_[i];
    switch (in.kind) {
      case Instr::Negate: return true;
      case Instr::Function: return in.function == kFnAbs;
      case Instr::Binary:
        return in.op == '+' || in.op == '-' || in.op == '*' || in.op == '/' ||
               (in.op == '^' && in.mode == 1 && in.scalar == 2.0);
      default: return false;
    }
  };
  // The step an operation makes on the running value taken from operand a (left false) or b.
  auto stepOf = [&](const Instr &in, bool fromB) {
    ChainStep step;
    if (in.kind == Instr::Negate) {
      step.kind = ChainStep::Negate;
    } else if (in.kind == Instr::Function) {
      step.kind = ChainStep::Abs;
    } else if (in.op == '^') {
      step.kind = ChainStep::Square;
    } else {
      step.kind = fromB ? ChainStep::Left : ChainStep::Right;
      step.op = in.op;
      step.reg = in.mode == 0 ? (fromB ? in.a : in.b) : kScalarOperand;
      step.scalar = in.scalar;
    }
    return step;
  };
  // Per chain, the registers its steps read besides the running value, and where.
  std::vector<std::vector<std::pair<std::size_t, int>>> outside;
  auto unchanged = [&](std::size_t from, std::size_t to, int reg) {
    for (std::size_t k = from + 1; k < to; ++k)
      if (code_[k].dst == reg) return false;
    return true;
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (!chainable(i)) continue;
    const Instr &in = code_[i];
    int joined = -1;
    bool viaB = false;
    for (const bool b : {false, true}) {
      const int from = b ? fromB[i] : fromA[i];
      if (from < 0 || chainOf_[static_cast<std::size_t>(from)] < 0) continue;
      const int c = chainOf_[static_cast<std::size_t>(from)];
      if (chainEnd_[static_cast<std::size_t>(c)] != static_cast<std::size_t>(from)) continue;
      if (reads[static_cast<std::size_t>(from)] != 1) continue;
      if (in.kind == Instr::Binary && in.mode == 0 && in.a == in.b) continue;
      bool ok = true;
      for (const auto &[at, reg] : outside[static_cast<std::size_t>(c)]) ok = ok && unchanged(at, i, reg);
      if (!ok) continue;
      joined = c;
      viaB = b;
      break;
    }
    if (joined < 0) {
      joined = static_cast<int>(chains_.size());
      Chain chain;
      viaB = in.kind == Instr::Binary && in.mode == 2;
      chain.source = viaB ? in.b : in.a;
      chains_.push_back(chain);
      chainEnd_.push_back(i);
      outside.emplace_back();
      outside.back().push_back({i, chain.source});
    }
    const ChainStep step = stepOf(in, viaB);
    if (step.reg != kScalarOperand && (step.kind == ChainStep::Right || step.kind == ChainStep::Left))
      outside[static_cast<std::size_t>(joined)].push_back({i, step.reg});
    chains_[static_cast<std::size_t>(joined)].steps.push_back(step);
    chainEnd_[static_cast<std::size_t>(joined)] = i;
    chainOf_[i] = joined;
  }
  // A chain of one operation runs as that operation alone.
  for (std::size_t i = 0; i < count; ++i) {
    if (chainOf_[i] >= 0 && chains_[static_cast<std::size_t>(chainOf_[i])].steps.size() < 2) chainOf_[i] = -1;
  }
  // A library function's argument that is a product of a scalar and a block (as in
  // sin(2*pi*f*x)) is formed inside the function's loop, when nothing else reads the product and
  // its block operand still holds its value there.
  argumentOf_.assign(count, -1);
  for (std::size_t i = 0; i < count; ++i) {
    const Instr &in = code_[i];
    if (in.kind != Instr::Function || !IsLibraryFunction(in.function) || fromA[i] < 0) continue;
    const std::size_t j = static_cast<std::size_t>(fromA[i]);
    const Instr &p = code_[j];
    if (chainOf_[j] != -1 || p.kind != Instr::Binary || p.op != '*' || p.mode == 0 || reads[j] != 1) continue;
    if (!unchanged(j, i, p.mode == 2 ? p.b : p.a)) continue;
    argumentOf_[i] = static_cast<int>(j);
    chainOf_[j] = kInArgument;
  }
}

std::size_t FormulaProgram::Passes() const {
  std::size_t passes = 0;
  for (std::size_t i = 0; i < code_.size(); ++i)
    if (chainOf_[i] == -1 || (chainOf_[i] >= 0 && chainEnd_[static_cast<std::size_t>(chainOf_[i])] == i)) ++passes;
  return passes;
}

std::size_t FormulaProgram::Pairs() const {
  return static_cast<std::size_t>(std::count_if(beside_.begin(), beside_.end(), [](std::size_t k) { return k != kNoDirect; }));
}

// Built twice, for AVX2 and for the baseline, and chosen by the processor when the program
// starts: the block loops do twice the work per instruction with AVX2.
//
// A block's samples go through the whole program a group at a time: every operation on the
// first group, then every operation on the next. The operations of one group lie close enough
// together for the processor to overlap them (a division with a library function's work, a
// function with the next group's), as in a loop written by hand for the one formula; a group is
// large enough that choosing each operation costs little beside its work.
__attribute__((target_clones("avx2", "default"))) void FormulaProgram::RunRange(std::size_t from, std::size_t to,
                                                                               double t, std::span<double> out,
                                                                               std::vector<double> &storage) const {
  const int64_t nseg = static_cast<int64_t>(out.size()) - 1;
  // Registers, then the block of sample times. The work area starts on a cache line, and so does
  // every register (kStride is a whole number of lines): full-width loads and stores never
  // straddle two lines.
  storage.resize((static_cast<std::size_t>(registers_) + 1) * kStride + kLineDoubles);
  double *const arena = AlignedToLine(storage.data());
  double *const times = arena + static_cast<std::size_t>(registers_) * kStride;
  auto reg = [&](int r) -> double * { return r == kTimeReg ? times : arena + static_cast<std::size_t>(r) * kStride; };
  // The chains' steps with their operands: the registers stay in place from block to block.
  std::vector<ChainOp> ops;
  std::vector<std::size_t> opsAt{0};
  for (const Chain &chain : chains_) {
    for (const ChainStep &step : chain.steps) {
      const bool operand =
          (step.kind == ChainStep::Right || step.kind == ChainStep::Left) && step.reg != kScalarOperand;
      ops.push_back(ChainOp{Code(step), operand ? reg(step.reg) : reg(chain.source), step.scalar});
    }
    opsAt.push_back(ops.size());
  }
  // The library functions' loops, chosen once, with their arguments: a product folded into the
  // function reads its operand and scales it in the loop.
  struct Call {
    LibraryRoutine routine = nullptr;
    const double *a = nullptr;
    double s = 1.0;
  };
  std::vector<Call> calls(code_.size());
  for (std::size_t pc = 0; pc < code_.size(); ++pc) {
    const Instr &in = code_[pc];
    if (in.kind != Instr::Function || !IsLibraryFunction(in.function)) continue;
    ArgumentScale folded;
    const ArgumentScale *scale = nullptr;
    calls[pc].a = reg(in.a);
    if (const int product = argumentOf_[pc]; product >= 0) {
      const Instr &p = code_[static_cast<std::size_t>(product)];
      folded = ArgumentScale{p.scalar, p.mode == 2};
      scale = &folded;
      calls[pc].a = reg(p.mode == 2 ? p.b : p.a);
      calls[pc].s = p.scalar;
    }
    calls[pc].routine = LibraryRoutineOf(LibraryFnOf(in.function), scale);
  }
  // Blocks end where the output is aligned to a cache line (the first one may be a little
  // shorter), for the same reason: the result is stored straight into the output.
  auto blockEnd = [&](std::size_t s) {
    std::size_t e = s + kBlock;
    // The address is formed as a number: e may lie past the end of the output.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(out.data()) + e * sizeof(double);
    const std::size_t past = static_cast<std::size_t>(at % (kLineDoubles * sizeof(double))) / sizeof(double);
    if (e - past > s) e -= past;
    return std::min(e, to);
  };
  for (std::size_t start = from, end; start < to; start = end) {
    end = blockEnd(start);
    const std::size_t n = end - start;
    FillTimes(times, n, t, dt_);
    for (std::size_t g = 0; g < n; g += kGroup) {
      const std::size_t ge = std::min(n, g + kGroup), m = ge - g;
      // The output lines the next group writes are fetched while this one computes, a few
      // before each operation: a group's stores would otherwise wait for them all at its end,
      // where no other work hides them, and fetching them all at once would stall as well.
      std::size_t pf = start + ge;
      const std::size_t pfEnd = std::min(to, pf + kGroup);
      const std::size_t perOp = order_.empty() ? 0 : (kGroup / kLineDoubles + order_.size() - 1) / order_.size();
      for (std::size_t at = 0; at < order_.size(); ++at) {
        const std::size_t pc = order_[at];
        const Instr &in = code_[pc];
        for (std::size_t q = 0; q < perOp && pf < pfEnd; ++q, pf += kLineDoubles)
          __builtin_prefetch(out.data() + pf, 1, 3);
        // The operation that forms the result writes it straight into the output.
        double *const block = pc == directAt_ ? out.data() + start : reg(in.dst);
        double *const d = block + g;
        if (const int c = chainOf_[pc]; c >= 0) {
          const std::size_t first = opsAt[static_cast<std::size_t>(c)];
          RunChain(ops.data() + first, opsAt[static_cast<std::size_t>(c) + 1] - first,
                   reg(chains_[static_cast<std::size_t>(c)].source), block, g, ge);
          continue;
        }
        switch (in.kind) {
          case Instr::Gather:
            for (std::size_t j = g; j < ge; ++j) block[j] = ComponentAt(in.row, in.rowLen, times[j], in.scalar);
            break;
          case Instr::Shift:
            for (std::size_t j = g; j < ge; ++j) {
              block[j] = ShiftedAt(in.row, in.rowLen, static_cast<int64_t>(start + j), in.shift, in.advance, nseg);
            }
            break;
          case Instr::Negate: {
            const double *a = reg(in.a) + g;
            for (std::size_t j = 0; j < m; ++j) d[j] = -a[j];
            break;
          }
          case Instr::Binary: {
            const double *a = in.mode == 2 ? nullptr : reg(in.a) + g;
            const double *b = in.mode == 1 ? nullptr : reg(in.b) + g;
            switch (in.op) {
              case '+': BinaryLoop(in, d, a, b, m, [](double x, double y) { return x + y; }); break;
              case '-': BinaryLoop(in, d, a, b, m, [](double x, double y) { return x - y; }); break;
              case '*': BinaryLoop(in, d, a, b, m, [](double x, double y) { return x * y; }); break;
              case '/': BinaryLoop(in, d, a, b, m, [](double x, double y) { return x / y; }); break;
              case '^':
                if (in.mode == 1 && in.scalar == 2.0) {
                  for (std::size_t j = 0; j < m; ++j) d[j] = a[j] * a[j];
                } else {
                  BinaryLoop(in, d, a, b, m, [](double x, double y) { return Power(x, y); });
                }
                break;
            }
            break;
          }
          case Instr::Function: {
            if (IsLibraryFunction(in.function)) {
              const Call &call = calls[pc];
              if (const std::size_t k = beside_[at]; k != kNoDirect) {
                const std::size_t c = static_cast<std::size_t>(chainOf_[k]);
                FunctionBesideChain(call.routine, in.function, call.a, call.s, block, ops.data() + opsAt[c],
                                    opsAt[c + 1] - opsAt[c], reg(chains_[c].source),
                                    k == directAt_ ? out.data() + start : reg(code_[k].dst), g, ge);
                break;
              }
              call.routine(call.a + g, d, m, call.s);
              FinishLibraryValues(in.function, d, m);
              break;
            }
            const double *a = reg(in.a) + g;
            const double h = in.scalar;
            switch (in.function) {
              case kFnSqrt: FunctionLoop<kFnSqrt>(d, a, m, h); break;
              case kFnImpulse: FunctionLoop<kFnImpulse>(d, a, m, h); break;
              case kFnStep: FunctionLoop<kFnStep>(d, a, m, h); break;
              case kFnAbs: FunctionLoop<kFnAbs>(d, a, m, h); break;
              case kFnFix: FunctionLoop<kFnFix>(d, a, m, h); break;
              default: std::fill(d, d + m, 0.0); break;
            }
            break;
          }
        }
      }
    }
    if (directAt_ == kNoDirect) {
      const double *r = reg(result_.reg);
      std::copy(r, r + n, out.data() + start);
    }
  }
}

void FormulaProgram::Evaluate(std::span<double> out, unsigned threads) const { Evaluate(out, threads, nullptr); }

void FormulaProgram::Evaluate(std::span<double> out, unsigned threads, Balance *balance) const {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point begin = balance != nullptr ? Clock::now() : Clock::time_point{};
  auto since = [&](Clock::time_point at) { return std::chrono::duration<double>(at - begin).count(); };
  if (balance != nullptr) *balance = Balance{};
  const std::size_t total = out.size();
  if (total == 0) return;
  if (!result_.vector) {
    std::fill(out.begin(), out.end(), result_.scalar);
    return;
  }
  const std::size_t blocks = (total + kBlock - 1) / kBlock;
  unsigned workers = threads == 0 ? std::max(1u, std::thread::hardware_concurrency()) : threads;
  // A thread is started only for a share of work that takes far longer than starting it: a
  // short segment is evaluated on the calling thread alone, as fast as with one thread.
  workers = static_cast<unsigned>(std::min<std::size_t>(workers, std::max<std::size_t>(1, total / kSamplesPerThread)));
  workers = static_cast<unsigned>(std::min<std::size_t>(workers, blocks));
  if (workers <= 1) {
    std::vector<double> storage;
    RunRange(0, total, 0.0, out, storage);
    if (balance != nullptr) {
      balance->busy = balance->done = {since(Clock::now())};
      balance->timesFormed = 0.0;
      balance->chunks = 1;
    }
    return;
  }
  // The samples go out in chunks, in order, to whichever thread is free. A chunk starts at the
  // running time where it begins; this thread forms those times, chunk after chunk, while the
  // others already evaluate, then takes chunks itself. The running sum is one chain of additions
  // that no thread can shorten; handing out chunks keeps the last of them from holding the join
  // (a fixed share per thread would leave the last share waiting for the whole chain). Chunks
  // shrink as the work runs out, so that when one thread takes the last chunks the others are
  // not left waiting long for it; large ones before keep the handing out cheap. The split
  // depends on the sample and thread counts only, and no sample depends on the split.
  std::vector<std::size_t> bounds{0};
  while (bounds.back() < total) {
    const std::size_t left = (total - bounds.back() + kBlock - 1) / kBlock;
    const std::size_t size = std::clamp<std::size_t>(left / (2 * std::size_t{workers}), kLastChunkBlocks,
                                                     kChunkBlocks);
    bounds.push_back(std::min(total, bounds.back() + size * kBlock));
  }
  const std::size_t chunks = bounds.size() - 1;
  std::vector<double> starts(chunks);
  std::atomic<std::size_t> ready{0};   // chunks whose start time is formed
  std::atomic<std::size_t> next{0};    // next chunk to take
  if (balance != nullptr) balance->busy = balance->done = std::vector<double>(workers, 0.0);
  auto work = [&](unsigned w) {
    std::vector<double> storage;
    for (;;) {
      const std::size_t k = next.fetch_add(1);
      if (k >= chunks) break;
      for (std::size_t r = ready.load(std::memory_order_acquire); r <= k; r = ready.load(std::memory_order_acquire))
        ready.wait(r, std::memory_order_acquire);
      if (balance == nullptr) {
        RunRange(bounds[k], bounds[k + 1], starts[k], out, storage);
        continue;
      }
      const Clock::time_point a = Clock::now();
      RunRange(bounds[k], bounds[k + 1], starts[k], out, storage);
      balance->busy[w] += std::chrono::duration<double>(Clock::now() - a).count();
    }
    if (balance != nullptr) balance->done[w] = since(Clock::now());
  };
  std::vector<std::thread> pool;
  pool.reserve(workers - 1);
  for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work, w);
  double t = 0.0;
  for (std::size_t k = 0; k < chunks; ++k) {
    starts[k] = t;
    ready.store(k + 1, std::memory_order_release);
    ready.notify_all();
    if (k + 1 < chunks) t = RunningTime(t, dt_, bounds[k + 1] - bounds[k]);
  }
  if (balance != nullptr) {
    balance->timesFormed = since(Clock::now());
    balance->chunks = chunks;
  }
  work(0);
  for (std::thread &th : pool) th.join();
}

void EvaluateFormula(const CompiledFormula &formula, const FormulaComponents &components,
                     double dt, std::span<double> out, unsigned threads) {
  FormulaProgram(formula, components, dt).Evaluate(out, threads);
}

}  // namespace wavsmith
