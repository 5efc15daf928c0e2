#include "StartUpBench.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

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

}  // namespace

void MeasureStartUps(int runs, TStartUpFigures& korva, TStartUpFigures& bare,
                     const TProgress& progress) {
  TKorvaProcess korvaProcess, bareProcess(BareWindowOptions());
  TStartUpFigures warmUp;
  StartOnce(korvaProcess, warmUp);
  StartOnce(bareProcess, warmUp);
  for (int run = 0; run < runs; ++run) {
    progress("start-up: " + std::to_string(run + 1) + "/" + std::to_string(runs));
    const bool korvaFirst = run % 2 == 0;
    StartOnce(korvaFirst ? korvaProcess : bareProcess, korvaFirst ? korva : bare);
    StartOnce(korvaFirst ? bareProcess : korvaProcess, korvaFirst ? bare : korva);
  }
}

void MeasureHugeSettingsStartUps(int runs, TStartUpFigures& huge, TStartUpFigures& none,
                                 const TProgress& progress) {
  TKorvaProcess hugeProcess, noneProcess;
  auto startWith = [&](bool withHuge, TStartUpFigures& figures) {
    TKorvaProcess& process = withHuge ? hugeProcess : noneProcess;
    PrepareSettings(process, withHuge);
    StartOnce(process, figures);
  };
  TStartUpFigures warmUp;
  startWith(true, warmUp);
  startWith(false, warmUp);
  for (int run = 0; run < runs; ++run) {
    progress("start-up with a 4 GiB korva.ini: " + std::to_string(run + 1) + "/" + std::to_string(runs));
    const bool hugeFirst = run % 2 == 0;
    startWith(hugeFirst, hugeFirst ? huge : none);
    startWith(!hugeFirst, hugeFirst ? none : huge);
  }
}
