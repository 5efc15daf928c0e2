/*
 * Turns the figures of one benchmark run into a table with a row for each measured figure. Each
 * row holds the figure's name, KORVA's result, the baseline taken in the same run (the floor's
 * sleep loop or the bare window), the goal, and a verdict. Rows come in a fixed order: pacing for
 * each command, then the "Write Conf." length and CPU, then start-up, then idle. Verdicts compare
 * KORVA with the goals below and then with its baseline, so a miss the baseline shares is written
 * as a note or a softer verdict instead of "MISSED". Notes at the end explain how the figures were
 * taken.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Distribution.h"
#include "TSettings.h"

namespace {

// The goals.
constexpr double kOvershootP99Ms = 0.5;
// Ratio of a "Write Conf." run's first-to-last-byte time to the pauses it keeps; 1.004 over 2000
// ms of pauses allows 8 ms more.
constexpr double kWriteConfLength = 1.004;
// Milliseconds of CPU for the median "Write Conf." run.
constexpr double kSendingCpuMs = 20;
// Highest allowed ratio of KORVA's median start-up time to the bare window's.
constexpr double kStartUpRatio = 1.3;
// Highest allowed ratio of KORVA's median peak resident memory to the bare window's.
constexpr double kPeakMemoryRatio = 1.15;
// A korva.ini of any size starts as fast as one of just the part that is
// read: only as far as eight values can use.
constexpr double kHugeSettingsRatio = 1.1;

// Rounds to `decimals` places with printf's %f, so Fixed(0.4567, 3) gives "0.457"; snprintf drops
// anything past 63 characters.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Minimum, median, p99 and maximum of the overshoots, each to the microsecond.
std::string Spread(const std::vector<double>& overshootMs) {
  const TDistribution d = Summarise(overshootMs);
  return "min " + Fixed(d.min, 3) + " / med " + Fixed(d.median, 3) + " / p99 " + Fixed(d.p99, 3) +
         " / max " + Fixed(d.max, 3) + " ms";
}

// Puts the glue only between parts, so {"a", "b"} gives "a; b" with "; " as glue, and no parts
// gives an empty string.
std::string Join(const std::vector<std::string>& parts, const std::string& glue) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : glue) + part;
  return text;
}

// Counts strictly greater values only; a gap of exactly the limit is not counted.
int CountOver(const std::vector<double>& valuesMs, double limitMs) {
  return static_cast<int>(std::count_if(valuesMs.begin(), valuesMs.end(),
                                        [limitMs](double value) { return value > limitMs; }));
}

// Judged against the floor, which runs in step with KORVA. A stall that
// meets one line and not the other can still put a gap or two apart; as a
// p99 does, the judgement lets 1 % of the gaps (at least one) be anything.
// A gap below its pause counts when no late stamp explains it and it falls
// shorter than the recorder was seen to stamp a floor byte late; a gap over
// the p99 goal counts beyond as many as the floor has.
std::string PacingResult(const TCommandFigures& command) {
  const TGapFigures &korva = command.korva, &floor = command.floor;
  const int gaps = static_cast<int>(korva.overshootMs.size());
  // One gap in a hundred, rounded up, and never below one: 250 gaps give (250 + 99) / 100 = 3, and
  // 50 gaps or none give 1.
  const int allowance = std::max(1, (gaps + 99) / 100);
  std::vector<std::string> misses, notes;
  // Other bytes are always a miss, with no allowance.
  if (korva.wrongRuns > 0) misses.push_back(std::to_string(korva.wrongRuns) + " runs sent other bytes");
  // Only shortfalls no late stamp explains are counted, and only those deeper than the worst lag
  // the floor showed.
  const int deeper = CountOver(korva.unexplainedShortfallsMs, floor.worstStampLagMs);
  const std::string shortText =
      std::to_string(korva.shortGaps) + " gaps short (floor " + std::to_string(floor.shortGaps) +
      "), " + std::to_string(deeper) + " by more than the recorder's " +
      Fixed(floor.worstStampLagMs, 3) + " ms lag";
  // Beyond the allowance the short gaps are a miss; otherwise any short gap is still reported, as
  // a note.
  if (deeper > allowance)
    misses.push_back(shortText);
  else if (korva.shortGaps > 0)
    notes.push_back(shortText);
  const int over = CountOver(korva.overshootMs, kOvershootP99Ms);
  const int floorOver = CountOver(floor.overshootMs, kOvershootP99Ms);
  const std::string overText = std::to_string(over) + " gaps over " + Fixed(kOvershootP99Ms, 1) +
                               " ms (floor " + std::to_string(floorOver) + ")";
  // The count is checked only when KORVA's p99 exceeds the goal. With 2 floor gaps over and an
  // allowance of 3, KORVA's 5 over is a note and 6 is a miss.
  if (Summarise(korva.overshootMs).p99 > kOvershootP99Ms) {
    if (over > floorOver + allowance)
      misses.push_back("p99: " + overText);
    else
      notes.push_back("p99 over, as the floor's: " + overText);
  }
  // Gives "met" when nothing missed, otherwise every miss joined after "MISSED:"; notes come after
  // either, in brackets.
  std::string result = misses.empty() ? "met" : "MISSED: " + Join(misses, "; ");
  if (!notes.empty()) result += " (" + Join(notes, "; ") + ")";
  return result;
}

std::string RatioResult(double ratio, double goal) {
  // A ratio equal to the goal counts as met.
  return Fixed(ratio, 3) + " ×: " + (ratio <= goal ? "met" : "MISSED");
}

void PacingRows(const TCommandFigures& command, TFigureTable& table) {
  const std::string figure = "pacing overshoot, " + command.name;
  // A command that put nothing on the line has no KORVA figures, so the row shows only the floor's
  // and is not judged.
  if (!command.sent) {
    table.Row(figure, "nothing on the line: the button sends nothing",
              "floor: " + Spread(command.floor.overshootMs), "", "not measured");
    return;
  }
  table.Row(figure + " (" + std::to_string(command.korva.runs) + " runs)",
            Spread(command.korva.overshootMs), "floor: " + Spread(command.floor.overshootMs),
            "no gap < pause; p99 ≤ " + Fixed(kOvershootP99Ms, 1) + " ms", PacingResult(command));
}

// Median run length in milliseconds, then the median and worst length ratios to four places.
std::string LengthText(const TGapFigures& gaps) {
  const TDistribution ratio = Summarise(gaps.lengthRatios);
  return "median " + Fixed(Median(gaps.lengthMs), 1) + " ms = " + Fixed(ratio.median, 4) +
         " ×, worst " + Fixed(ratio.max, 4) + " ×";
}

void WriteConfRows(const TCommandFigures& writeConf, TFigureTable& table) {
  // Only a command that was sent has lengths and CPU to report; otherwise the two rows are left
  // out.
  if (!writeConf.sent) return;
  // The floor's run kept step with KORVA's and met the same stalls: what
  // KORVA's run took beyond it is KORVA's own.
  const double pausesMs = writeConf.korva.innerPausesMs;
  // The goal expressed as milliseconds beyond the pauses: 2000 ms of pauses give 0.004 × 2000 = 8
  // ms.
  const double allowedMs = (kWriteConfLength - 1) * pausesMs;
  const TDistribution korva = Summarise(writeConf.korva.lengthRatios);
  const TDistribution beyond = Summarise(writeConf.lengthOverFloorMs);
  // The worst run decides unless it is over the goal. Then the median of KORVA's length beyond the
  // floor's decides, measured against allowedMs.
  std::string result = RatioResult(korva.max, kWriteConfLength) + " (worst run)";
  if (korva.max > kWriteConfLength)
    result = Fixed(korva.max, 3) + " ×" +
             (beyond.median <= allowedMs ? ", as the floor's: KORVA's own part within "
                                         : ", MISSED: KORVA's own part over ") +
             Fixed(allowedMs, 1) + " ms (median run)";
  table.Row("\"Write Conf.\" first to last byte", LengthText(writeConf.korva),
            "floor: " + LengthText(writeConf.floor) + "; KORVA less floor a run: median " +
                Fixed(beyond.median, 1) + ", worst " + Fixed(beyond.max, 1) + " ms",
            "≤ " + Fixed(kWriteConfLength, 3) + " × " + Fixed(writeConf.korva.innerPausesMs, 0) + " ms",
            result);
  const TDistribution cpu = Summarise(writeConf.cpuMs);
  const TDistribution ticks = Summarise(writeConf.cpuTickMs);
  const TDistribution floorCpu = Summarise(writeConf.floorCpuMs);
  // Each wake-up costs what the machine makes it cost; the floor's thread
  // wakes as often, so what KORVA spends beyond it is its own.
  std::string cpuResult = cpu.median <= kSendingCpuMs ? "met" : "MISSED";
  // Over the goal but no more than the goal above the floor's median: 30 ms against a floor of 15
  // ms leaves 15 ms, which is within 20.
  if (cpu.median > kSendingCpuMs && cpu.median - floorCpu.median <= kSendingCpuMs)
    cpuResult = "over, but within " + Fixed(kSendingCpuMs, 0) + " ms of the floor's";
  table.Row("CPU while sending one \"Write Conf.\"",
            "median " + Fixed(cpu.median, 2) + " ms, worst " + Fixed(cpu.max, 2) +
                " ms (stat ticks: median " + Fixed(ticks.median, 0) + ", worst " +
                Fixed(ticks.max, 0) + " ms)",
            "floor's thread: median " + Fixed(floorCpu.median, 2) + " ms, worst " +
                Fixed(floorCpu.max, 2) + " ms",
            "≤ " + Fixed(kSendingCpuMs, 0) + " ms", cpuResult + " (median run)");
}

std::string StartText(const TStartUpFigures& start) {
  const TDistribution d = Summarise(start.startMs);
  std::string text = "median " + Fixed(d.median, 1) + " ms (" + Fixed(d.min, 1) + " to " +
                     Fixed(d.max, 1) + ", " + std::to_string(d.count) + " starts)";
  if (start.failed > 0) text += ", " + std::to_string(start.failed) + " without a window";
  return text;
}

std::string PeakText(const TStartUpFigures& start) {
  const TDistribution d = Summarise(start.peakKb);
  // VmHWM comes in KiB; dividing by 1024 shows MiB.
  return "median " + Fixed(d.median / 1024, 2) + " MiB (" + Fixed(d.min / 1024, 2) + " to " +
         Fixed(d.max / 1024, 2) + ")";
}

void StartRows(const TBenchFigures& figures, TFigureTable& table) {
  // Both verdicts on this row and on the memory row use ratios of medians, not of single starts.
  const double korvaMs = Median(figures.korvaStart.startMs), bareMs = Median(figures.bareStart.startMs);
  table.Row("start-up, exec to first paint", StartText(figures.korvaStart),
            "bare window: " + StartText(figures.bareStart), "≤ " + Fixed(kStartUpRatio, 2) + " ×",
            RatioResult(korvaMs / bareMs, kStartUpRatio));
  // However large the file, no more is read than a file of the read budget
  // holds; what showing that much costs is the second row's.
  const TSettingsStartUps& settings = figures.settingsStart;
  const double hugeMs = Median(settings.huge.startMs), readMs = Median(settings.read.startMs);
  // Both files have the same NUL bytes up to the read budget, so this ratio shows what the file's
  // size alone adds.
  table.Row("start-up with a 4 GiB korva.ini without a line end", StartText(settings.huge),
            "its first " + std::to_string(TSettings::kReadBudget / 1024) +
                " KiB alone: " + StartText(settings.read),
            "≤ " + Fixed(kHugeSettingsRatio, 2) + " ×", RatioResult(hugeMs / readMs, kHugeSettingsRatio));
  // This row has no goal; its ratio against no korva.ini is shown but not judged.
  table.Row("start-up with those " + std::to_string(TSettings::kReadBudget / 1024) + " KiB",
            StartText(settings.read), "no korva.ini: " + StartText(settings.none), "",
            Fixed(readMs / Median(settings.none.startMs), 3) + " ×");
  const double korvaKb = Median(figures.korvaStart.peakKb), bareKb = Median(figures.bareStart.peakKb);
  table.Row("peak memory (VmHWM) at first paint", PeakText(figures.korvaStart),
            "bare window: " + PeakText(figures.bareStart), "≤ " + Fixed(kPeakMemoryRatio, 2) + " ×",
            RatioResult(korvaKb / bareKb, kPeakMemoryRatio));
}

std::string IdleText(const TIdleFigures& idle) {
  // Without a shown window there are no wake-up counts to report.
  if (!idle.shown) return "no window";
  return std::to_string(idle.idle) + " (" + std::to_string(idle.threads) + " threads; " +
         std::to_string(idle.whileBlinking) + " in " + std::to_string(kBlinkingSeconds) +
         " s while blinking)";
}

void IdleRow(const TBenchFigures& figures, TFigureTable& table) {
  const TIdleFigures& korva = figures.korvaIdle;
  std::string result = "MISSED";
  // Only zero wake-ups meet the goal; no more than the bare window's are credited to the toolkit;
  // no window, or more than the bare window's, is a miss.
  if (korva.shown && korva.idle == 0) result = "met";
  else if (korva.shown && korva.idle <= figures.bareIdle.idle) result = "as the bare window's: the toolkit's";
  table.Row("idle wake-ups over " + std::to_string(kIdleSeconds) + " s, cursor no longer blinking",
            IdleText(korva), "bare window: " + IdleText(figures.bareIdle), "0 of its own", result);
}

}  // namespace

TFigureTable Report(const TBenchFigures& figures) {
  TFigureTable table;
  // The first pacing entry is the one the "Write Conf." rows are taken from, so the order of
  // `pacing` decides which command they describe.
  for (const TCommandFigures& command : figures.pacing) PacingRows(command, table);
  if (!figures.pacing.empty()) WriteConfRows(figures.pacing.front(), table);
  StartRows(figures, table);
  IdleRow(figures, table);
  table.Note("Overshoot: each gap between two bytes as the recording end of the line stamped them,");
  table.Note("minus the pause the command keeps there. The floor is a bare sleep loop writing the same");
  table.Note("bytes to a second recording line, started by KORVA's first byte and so in step with it");
  table.Note("(1 ns timer slack, absolute deadlines): it shows what the recorder and the machine add.");
  table.Note("A gap below its pause counts against KORVA only when no late stamp explains it (the byte");
  table.Note("before it read with the next, or the time from an earlier byte holding all the pauses)");
  table.Note("and it is short by more than the recorder was seen to stamp a floor byte late; a gap over");
  table.Note("the p99 goal only beyond as many as the floor has. As a p99 does, the verdict lets 1 % of");
  table.Note("the gaps (at least one) be anything: a stall can meet one line and miss the other.");
  table.Note("CPU: schedstat over all threads, from the click to 100 ms after the lamp turned grey;");
  table.Note("the floor's: its thread's CPU clock over the same bytes and pauses.");
  table.Note("Wake-ups: voluntary + involuntary context switches over all threads, from /proc.");
  return table;
}
