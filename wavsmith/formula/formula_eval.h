// Evaluation of a compiled formula over the sample times of a segment.
//
// The sample time is a running sum: t starts at 0 and grows by dt added once
// per sample, so sample i sees the sum of i additions, not i * dt. The sum is
// formed once per evaluation, block by block, and shared by every node; the
// nodes are evaluated over blocks of samples in tight loops, never by
// reading the text again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formula/formula_compiler.h"

namespace wavsmith {

// Time of sample `index` of a segment that started at `t` at sample 0,
// as the running sum reaches it (index additions of dt).
double RunningTime(double t, double dt, std::size_t index);

// A compiled formula turned into a straight list of block operations.
// Component rows are looked up once, here; they must stay in place while
// Evaluate runs.
class FormulaProgram {
 public:
  FormulaProgram(const CompiledFormula &formula, const FormulaComponents &components,
                 double dt);

  // Writes out.size() samples (normally nseg + 1), sample i at the running
  // time of i additions of dt. threads > 1 spreads the samples over that many
  // threads (each starting from the running time where its share begins);
  // the samples are the same whatever the thread count. threads 0 uses every
  // core.
  void Evaluate(std::span<double> out, unsigned threads = 1) const;

  // How the work of one threaded evaluation fell on its threads, for measurements: per thread
  // the seconds spent evaluating and the moment (seconds from the start) it found no chunk
  // left; the moment the last chunk's start time was formed; how many chunks there were.
  struct Balance {
    std::vector<double> busy, done;
    double timesFormed = 0.0;
    std::size_t chunks = 0;
  };
  void Evaluate(std::span<double> out, unsigned threads, Balance *balance) const;

  // Register count, operation count and passes over a block (operations joined into one chain
  // make one pass), for tests of the program's shape.
  int Registers() const { return registers_; }
  std::size_t Operations() const { return code_.size(); }
  std::size_t Passes() const;
  // Library functions that run beside a chain with a division, piece by piece (the chain neither
  // depends on the function nor feeds it), for tests of the program's shape.
  std::size_t Pairs() const;

  // One block operation. Registers are blocks of samples; register -1 is the
  // block of sample times.
  struct Instr {
    enum Kind : uint8_t { Gather, Binary, Negate, Function, Shift };
    Kind kind = Gather;
    char op = 0;        // Binary: + - * / ^
    uint8_t mode = 0;   // Binary: 0 vector-vector, 1 vector-scalar, 2 scalar-vector
    int16_t function = 0;
    bool advance = false;  // Shift: advance (D with a minus) or delay
    int dst = 0, a = 0, b = 0;
    double scalar = 0.0;  // Binary: the scalar operand; Gather: dt; Function: dt / 2
    const double *row = nullptr;  // Gather, Shift: the component's samples
    int64_t rowLen = 0;
    int64_t shift = 0;
  };
  // One step of a chain: element-wise operations taken one after the other on each sample's
  // running value v, which stays in the processor's registers between them.
  struct ChainStep {
    enum Kind : uint8_t { Right, Left, Square, Negate, Abs };  // v op x, x op v, v * v, -v, |v|
    Kind kind = Right;
    char op = '+';       // Right, Left: + - * /
    int reg = 0;         // Right, Left: the operand's register, or kScalarOperand
    double scalar = 0.0;
  };
  static constexpr int kScalarOperand = -2;
  // Operations fused into one pass: v starts as register `source`, goes through the steps, and
  // is stored as the last operation's result.
  struct Chain {
    int source = 0;
    std::vector<ChainStep> steps;
  };
  struct Value {
    bool vector = false;
    double scalar = 0.0;
    int reg = 0;
    bool owned = false;  // a temporary of the node being built
  };

 private:
  // Evaluates samples [from, to) of out, the first at running time t. storage is the work area
  // (grown as needed; kept by the caller from one range to the next).
  void RunRange(std::size_t from, std::size_t to, double t, std::span<double> out,
                std::vector<double> &storage) const;

  void FormChains();
  void Schedule();

  std::vector<Instr> code_;
  // Per operation: -1 runs alone; kInArgument: a product formed inside the loop of the library
  // function that alone reads it; else the chain it belongs to, run where its last operation
  // stands (the others are then skipped: their results are read by the chain alone).
  static constexpr int kInArgument = -2;
  std::vector<int> chainOf_;
  std::vector<int> argumentOf_;  // per library function: the product it forms, or -1
  std::vector<Chain> chains_;
  std::vector<std::size_t> chainEnd_;  // per chain: its last operation
  // The operations that run, in the order they run over a group: each alone or as its chain's
  // last operation, a library function with the product it forms.
  std::vector<std::size_t> order_;
  // Per entry of order_: the chain run with that library function piece by piece, or kNoDirect.
  std::vector<std::size_t> beside_;
  int registers_ = 0;
  double dt_ = 0.0;
  static constexpr std::size_t kNoDirect = ~std::size_t{0};
  std::size_t directAt_ = kNoDirect;  // the operation that writes the result into the output
  Value result_;
};

// Evaluates an already compiled formula into `out` (nseg + 1 samples).
void EvaluateFormula(const CompiledFormula &formula, const FormulaComponents &components,
                     double dt, std::span<double> out, unsigned threads = 1);

// The node-by-node evaluation, one sample at a time, exactly in the order of
// the node tables: each call node's argument groups, then the call, then the
// groups, the top level last. It serves as the plain description of the
// semantics; EvaluateFormula gives the same samples much faster.
struct FormulaNodeContext {
  CompiledFormula *formula = nullptr;
  const FormulaComponents *components = nullptr;
  double dt = 0.0;
};

// Value of one node at time t. table: 0 group nodes, 1 call nodes (the
// call's argument), 2 argument-group nodes. Returns 0; -1 when count is out
// of 1 .. kFormulaMaxOperands (nothing is read then).
int EvalFormulaNode(const FormulaNodeContext &context, int count, int table, int node,
                    double t, double &result);

void EvaluateFormulaByNodes(CompiledFormula &formula, const FormulaComponents &components,
                            double dt, std::span<double> out);

}  // namespace wavsmith
