#pragma once

#include <QtWidgets/QApplication>

#include <memory>

class AppShell;
class DeskScenario;
class QuitSignals;
class SingleInstance;

// The desktop application: installs the crash guard at its event boundary, creates the one shell
// once the loop runs, connects the single-instance listener, and ends the program.
class PelkoApp : public QApplication {
  Q_OBJECT

 public:
  // `arguments` are the program's own (without its path); the toolkit reads none of them, so a
  // switch of the program that the toolkit also knows (a style) never changes the toolkit.
  // `claim` is this process's single-instance claim, none for launches that did not claim.
  PelkoApp(int& toolkitArgc, char** argv, QStringList arguments, SingleInstance* claim);
  ~PelkoApp() override;

  bool notify(QObject* receiver, QEvent* event) override;

  // Runs once on the UI thread, posted by the constructor.
  void Start();
  // Disposes the shell and ends the loop with code 0, or with the self-test's or a live check's code;
  // nothing is left for later callbacks.
  void Shutdown();
  AppShell* Shell() const { return shell_.get(); }
  // The code a command-line mode ends with: a failure's, else the self-test's or a live check's
  // verdict; 0 for the tray program.
  int Verdict() const;

 private:
  // Makes and starts the shell; a failure ends the program with code 1 and its reason on the
  // standard error, and answers false.
  bool StartShell(const QStringList& arguments);
  // The desk's world of the dictation self-test, when its scenario file is there.
  static std::unique_ptr<DeskScenario> DeskWorld(const QString& test);
  // Runs endurance work on the shell; a failure ends the program with code 1 and its reason on
  // the standard error, and answers false.
  bool Endure(void (*work)(AppShell& shell));

  const QStringList arguments_;
  SingleInstance* claim_;
  std::unique_ptr<AppShell> shell_;
  std::unique_ptr<QuitSignals> quitSignals_;
  bool started_ = false;
  int exitCode_ = 0;
};
