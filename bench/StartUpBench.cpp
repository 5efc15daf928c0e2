#include "StartUpBench.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "BareWindowProgram.h"
#include "BlackBox.h"
#include "ProcessFigures.h"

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

// korva.ini as the next start of `process` finds it: 4 GiB without a line
// end, or none.
void PrepareSettings(const TKorvaProcess& process, bool huge) {
  const std::string path = process.WorkDir() + "/korva.ini";
  ::unlink(path.c_str());
  if (!huge) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const bool made = fd >= 0 && ::ftruncate(fd, off_t{4} << 30) == 0;
  if (fd >= 0) ::close(fd);
  if (!made) throw std::runtime_error("cannot make a 4 GiB korva.ini");
}

using TStartOnce = std::function<void(TStartUpFigures&)>;

// `runs` starts of each way, taken in turns and each way first half the
// time, so both meet the same noise, after one start each that warms the
// caches and is not counted.
void StartInTurns(int runs, const std::string& what, const TStartOnce& one, const TStartOnce& other,
                  TStartUpFigures& oneFigures, TStartUpFigures& otherFigures,
                  const TProgress& progress) {
  TStartUpFigures warmUp;
  one(warmUp);
  other(warmUp);
  for (int run = 0; run < runs; ++run) {
    progress(what + ": " + std::to_string(run + 1) + "/" + std::to_string(runs));
    if (run % 2 == 0) {
      one(oneFigures);
      other(otherFigures);
    } else {
      other(otherFigures);
      one(oneFigures);
    }
  }
}

}  // namespace

void MeasureStartUps(int runs, TStartUpFigures& korva, TStartUpFigures& bare,
                     const TProgress& progress) {
  TKorvaProcess korvaProcess, bareProcess(BareWindowOptions());
  StartInTurns(
      runs, "start-up", [&](TStartUpFigures& figures) { StartOnce(korvaProcess, figures); },
      [&](TStartUpFigures& figures) { StartOnce(bareProcess, figures); }, korva, bare, progress);
}

void MeasureHugeSettingsStartUps(int runs, TStartUpFigures& huge, TStartUpFigures& none,
                                 const TProgress& progress) {
  TKorvaProcess hugeProcess, noneProcess;
  auto startWith = [](TKorvaProcess& process, bool withHuge) {
    return [&process, withHuge](TStartUpFigures& figures) {
      PrepareSettings(process, withHuge);
      StartOnce(process, figures);
    };
  };
  StartInTurns(runs, "start-up with a 4 GiB korva.ini", startWith(hugeProcess, true),
               startWith(noneProcess, false), huge, none, progress);
}
