#include "StartUpBench.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BareWindowProgram.h"
#include "BlackBox.h"
#include "ProcessFigures.h"
#include "TSettings.h"

using namespace blackbox;

namespace {

void StartOnce(TKorvaProcess& process, TStartUpFigures& figures) {
  process.Start();
  if (!process.WaitForWindow()) {
    ++figures.failed;
    process.Kill();
    return;
  }
  const TProcessFigures at = ReadProcessFigures(process.Pid());
  figures.startMs.push_back(static_cast<double>(process.FirstPaintNs() - process.ExecNs()) / 1e6);
  figures.peakKb.push_back(static_cast<double>(at.peakResidentKb));
  process.SendCloseRequest();
  if (!process.WaitForExit(TMillis(10000))) process.Kill();
}

// korva.ini as the next start of `process` finds it: `size` bytes without
// a line end (sparse: all NUL), or none for size 0.
void PrepareSettings(const TKorvaProcess& process, off_t size) {
  const std::string path = process.WorkDir() + "/korva.ini";
  ::unlink(path.c_str());
  if (size == 0) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const bool made = fd >= 0 && ::ftruncate(fd, size) == 0;
  if (fd >= 0) ::close(fd);
  if (!made) throw std::runtime_error("cannot make a korva.ini of " + std::to_string(size) + " bytes");
}

// One way of starting, and the figures its counted starts go to.
struct TWay {
  std::function<void(TStartUpFigures&)> startOnce;
  TStartUpFigures* figures;
};

// `runs` starts of each way, taken in turns, the first way moving on by one
// every run, so all meet the same noise, after one start each that warms
// the caches and is not counted.
void StartInTurns(int runs, const std::string& what, const std::vector<TWay>& ways,
                  const TProgress& progress) {
  TStartUpFigures warmUp;
  for (const TWay& way : ways) way.startOnce(warmUp);
  for (int run = 0; run < runs; ++run) {
    progress(what + ": " + std::to_string(run + 1) + "/" + std::to_string(runs));
    for (std::size_t i = 0; i < ways.size(); ++i) {
      const TWay& way = ways[(static_cast<std::size_t>(run) + i) % ways.size()];
      way.startOnce(*way.figures);
    }
  }
}

}  // namespace

void MeasureStartUps(int runs, TStartUpFigures& korva, TStartUpFigures& bare,
                     const TProgress& progress) {
  TKorvaProcess korvaProcess, bareProcess(BareWindowOptions());
  auto startOf = [](TKorvaProcess& process) {
    return [&process](TStartUpFigures& figures) { StartOnce(process, figures); };
  };
  StartInTurns(runs, "start-up", {{startOf(korvaProcess), &korva}, {startOf(bareProcess), &bare}},
               progress);
}

void MeasureHugeSettingsStartUps(int runs, TSettingsStartUps& figures, const TProgress& progress) {
  TKorvaProcess hugeProcess, readProcess, noneProcess;
  auto startWith = [](TKorvaProcess& process, off_t size) {
    return [&process, size](TStartUpFigures& figures) {
      PrepareSettings(process, size);
      StartOnce(process, figures);
    };
  };
  StartInTurns(runs, "start-up with a 4 GiB korva.ini",
               {{startWith(hugeProcess, off_t{4} << 30), &figures.huge},
                {startWith(readProcess, static_cast<off_t>(TSettings::kReadBudget)), &figures.read},
                {startWith(noneProcess, 0), &figures.none}},
               progress);
}
