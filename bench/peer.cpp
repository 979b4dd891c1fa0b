/*
 * Times how a new QFileSystemModel loads one folder, running a local event loop until the model
 * names that folder as loaded or 300 seconds have passed, which ends in an exception.
 */
#include "bench/peer.h"

#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QTimer>
#include <stdexcept>

#include "bench/timing.h"

double PeerLoad(const std::string& hostFolder) {
  const QString folder = QDir::cleanPath(QString::fromStdString(hostFolder));
  QFileSystemModel model;
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(&model, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
    if (QDir::cleanPath(path) != folder) return;
    loaded = true;
    loop.quit();
  });
  QTimer::singleShot(300000, &loop, &QEventLoop::quit);
  const auto start = BenchClock::now();
  model.setRootPath(folder);
  // A quit before exec has no effect, so a signal that came during setRootPath must skip the loop,
  // or it would run until the timeout.
  if (!loaded) loop.exec();
  const double elapsed = MillisecondsSince(start);
  if (!loaded) throw std::runtime_error("QFileSystemModel never reported the folder loaded");
  return elapsed;
}
