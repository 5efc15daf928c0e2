#pragma once
// Start-up time and peak memory of KORVA beside a bare gtkmm-2.4 window,
// measured in the same run.

#include <vector>

#include "Progress.h"

struct TStartUpFigures {
  std::vector<double> startMs;  // exec to first paint, one a start
  std::vector<double> peakKb;   // VmHWM at first paint, one a start
  int failed = 0;               // starts that showed no window
};

// `runs` starts of each program, taken in turns so both meet the same noise,
// after one start each that warms the caches and is not counted.
void MeasureStartUps(int runs, TStartUpFigures& korva, TStartUpFigures& bare,
                     const TProgress& progress);

// KORVA's start with a korva.ini of 4 GiB without a line end (sparse, made
// afresh before each start, since each close rewrites it), with one of just
// the part of it that is read (the settings' read budget, the same NUL
// bytes), and without korva.ini, taken in turns in the same way. The first
// two differ only in the size of the file.
struct TSettingsStartUps {
  TStartUpFigures huge, read, none;
};
void MeasureHugeSettingsStartUps(int runs, TSettingsStartUps& figures, const TProgress& progress);
