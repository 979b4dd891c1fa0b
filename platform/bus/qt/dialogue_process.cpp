#include "platform/bus/dialogue_process.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <csignal>

namespace {

constexpr int ExitFailed = 2;

QProcess* Running = nullptr;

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

void StartDialogueProcess(const std::vector<std::string>& arguments, const std::string& input,
                          void (*finished)(int exitCode, const std::string& output)) {
  StopDialogueProcess();
  // A dialogue that ends before it has read its whole request, as when the
  // request is closed at once, fails the rest of the write instead of ending
  // this process with SIGPIPE; the dialogue itself keeps the usual signal.
  std::signal(SIGPIPE, SIG_IGN);
  auto* process = new QProcess();
  Running = process;
  process->setChildProcessModifier([] { std::signal(SIGPIPE, SIG_DFL); });
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList qtArguments;
  for (const std::string& argument : arguments)
    qtArguments.push_back(QString::fromStdString(argument));
  const auto report = [process, finished](int exitCode) {
    const QByteArray output = process->readAllStandardOutput();
    if (Running == process) Running = nullptr;
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    process->deleteLater();
    finished(exitCode, std::string(output.constData(), static_cast<size_t>(output.size())));
  };
  QObject::connect(process, &QProcess::finished, process,
                   [report](int code, QProcess::ExitStatus status) {
                     report(status == QProcess::NormalExit ? code : ExitFailed);
                   });
  QObject::connect(process, &QProcess::errorOccurred, [report](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) report(ExitFailed);
  });
  process->start(QCoreApplication::applicationFilePath(), qtArguments);
  process->write(input.data(), static_cast<qint64>(input.size()));
  process->closeWriteChannel();
}

void StopDialogueProcess() {
  if (Running == nullptr) return;
  QProcess* process = Running;
  Running = nullptr;
  Abandon(process);
}
