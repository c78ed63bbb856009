#pragma once

#include <QString>
#include <QStringList>

namespace tavelin::app {

// What the program was asked for on its command line. Read before any
// application object exists, so that --help, --version and --check need no
// display and never reach a running copy.
struct CommandLine {
  enum class Request {
    run,      // no options: start the launcher
    help,     // `text` is the usage, for standard output
    version,  // `text` is the version line, for standard output
    check,    // check the configuration file `file`
    show,     // ask the running copy to show the typing window
    settings, // ask the running copy to show its settings
    mistake,  // `text` says what is wrong, for standard error; exit with 2
  };

  Request request = Request::run;
  QString file;
  QString text;

  // Where this user's files are, named at the end of --help; left out when
  // empty.
  struct Files {
    QString config;
    QString log;
  };

  // `arguments` as the process got them, the program's name first;
  // `version` is what --version prints.
  static CommandLine parse(const QStringList& arguments, const QString& version, const Files& files = {});
  static CommandLine parse(int argc, char** argv, const QString& version, const Files& files = {});
};

}  // namespace tavelin::app
