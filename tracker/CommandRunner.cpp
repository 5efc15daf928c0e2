/*
 * Walks a command sequence in order: a pause waits on the clock, a discard clears the buffers of
 * whatever line is current, and a byte step sends its bytes one at a time with an optional pause
 * after each. The line is fetched through the callback for every send and discard. The first
 * refused byte fills in the outcome and ends the run, so later steps and pauses never happen.
 */
#include "CommandRunner.h"

#include <utility>

CommandRunner::CommandRunner(CurrentLine currentLine, CommandClock& clock)
    : currentLine_(std::move(currentLine)), clock_(clock) {}

// An empty callback counts as no line at all, so a send then fails with ErrNotConnected.
TBlockSerial* CommandRunner::Line() const { return currentLine_ ? currentLine_() : nullptr; }

CommandOutcome CommandRunner::Run(const CommandSequence& sequence) const {
  CommandOutcome outcome;
  for (const CommandStep& step : sequence) {
    if (step.kind == CommandStep::Kind::Pause) {
      clock_.Pause(step.pauseMs);
    } else if (step.kind == CommandStep::Kind::Discard) {
      if (TBlockSerial* line = Line()) line->DiscardBuffers();
    } else {
      for (std::uint8_t byte : step.bytes) {
        if (!Send(byte, &outcome)) return outcome;
        // Counted from here, after the byte was handed over.
        if (step.pauseMs > 0) clock_.Pause(step.pauseMs);
      }
    }
  }
  return outcome;
}

bool CommandRunner::Send(std::uint8_t byte, CommandOutcome* outcome) const {
  TBlockSerial* line = Line();
  int code = TBlockSerial::ErrNotConnected;
  if (line != nullptr) {
    line->SendOneByte(byte);
    code = line->LastErrorCode;
  }
  // Any nonzero code, including ErrNotConnected when no line exists, stops the run; device stays
  // empty in that case.
  if (code == 0) return true;
  outcome->stopped = true;
  outcome->errorCode = code;
  if (line != nullptr) outcome->device = line->DevicePath;
  return false;
}
