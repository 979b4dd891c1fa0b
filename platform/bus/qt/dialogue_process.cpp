#include "platform/bus/dialogue_process.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <map>

namespace {

constexpr int ExitFailed = 2;

std::map<uint64_t, QProcess*> Running;

// A process stopped on purpose reports to no one; its object goes once it
// has ended (a failed write to it is no end), so that a process that ends
// late still leaves nothing behind.
void Abandon(QProcess* process) {
  QObject::disconnect(process, nullptr, nullptr, nullptr);
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) process->deleteLater();
                   });
  if (process->state() == QProcess::NotRunning)
    process->deleteLater();
  else
    process->kill();
}

}  // namespace

std::string OwnProgramPath() { return QCoreApplication::applicationFilePath().toStdString(); }

void StartDialogueProcess(uint64_t id, const std::vector<std::string>& arguments,
                          const std::string& input,
                          void (*finished)(uint64_t id, int exitCode, const std::string& output)) {
  StopDialogueProcess(id);
  // A dialogue that ends before it has read its whole request, as when the
  // request is closed at once, fails the rest of the write instead of ending
  // this process with SIGPIPE; the dialogue itself keeps the usual signal.
  std::signal(SIGPIPE, SIG_IGN);
  auto* process = new QProcess();
  Running[id] = process;
  process->setChildProcessModifier([] { std::signal(SIGPIPE, SIG_DFL); });
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList qtArguments;
  for (const std::string& argument : arguments)
    qtArguments.push_back(QString::fromStdString(argument));
  const auto report = [id, process, finished](int exitCode) {
    const QByteArray output = process->readAllStandardOutput();
    const auto running = Running.find(id);
    if (running != Running.end() && running->second == process) Running.erase(running);
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    process->deleteLater();
    finished(id, exitCode, std::string(output.constData(), static_cast<size_t>(output.size())));
  };
  QObject::connect(
      process, &QProcess::finished, process, [report](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
          std::fputs("seekpane-portal: a dialogue's process ended without an answer\n", stderr);
        report(status == QProcess::NormalExit ? code : ExitFailed);
      });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [report](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) report(ExitFailed);
                   });
  process->start(QCoreApplication::applicationFilePath(), qtArguments);
  process->write(input.data(), static_cast<qint64>(input.size()));
  process->closeWriteChannel();
}

void StopDialogueProcess(uint64_t id) {
  const auto found = Running.find(id);
  if (found == Running.end()) return;
  QProcess* process = found->second;
  Running.erase(found);
  Abandon(process);
}

void StopAllDialogueProcesses() {
  while (!Running.empty()) StopDialogueProcess(Running.begin()->first);
}
