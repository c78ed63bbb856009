/*
 * Turns the process's arguments into one CommandLine request with Qt's parser, without an
 * application object. Options are checked in a fixed order: parse errors and stray arguments
 * first, then --help, --version and --check, and last --show or --settings. The first one set
 * wins, so "--version --show" asks only for the version. Each mistake carries a message that names
 * the program and points to --help.
 */
#include "platform/linux/qt/CommandLine.hpp"

#include <QCommandLineParser>
#include <QFileInfo>

namespace tavelin::app {

namespace {

// When both paths are empty the paragraph is dropped; when only one is empty, its line still
// prints with nothing after the label.
QString filesParagraph(const CommandLine::Files& files) {
  if (files.config.isEmpty() && files.log.isEmpty()) return {};
  return QStringLiteral("\nFiles:\n  Configuration: %1\n  Log:           %2\n").arg(files.config, files.log);
}

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments, const QString& version, const Files& files) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Tavelin, a keyboard launcher. Without options it starts and waits for its chord "
                     "(Alt+Space unless the configuration says otherwise); started again, it shows the "
                     "running copy's settings."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
  const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("Show the version."));
  const QCommandLineOption check(
      QStringLiteral("check"),
      QStringLiteral("Read the configuration FILE as Tavelin would and list each problem with its line and "
                     "column; exit with 0 when there is none, 1 otherwise. Changes nothing."),
      QStringLiteral("FILE"));
  const QCommandLineOption show(
      QStringLiteral("show"),
      QStringLiteral("Ask the running copy to show the typing window, and exit; for desktops where the chord is "
                     "bound in the desktop's own keyboard settings. Starts nothing when no copy runs."));
  const QCommandLineOption settings(QStringLiteral("settings"),
                                    QStringLiteral("Ask the running copy to show its settings, and exit."));
  parser.addOptions({help, showVersion, check, show, settings});

  // The program's name is the last part of the first argument, so "/usr/bin/tavelin" gives
  // "tavelin"; with no arguments at all the name is fixed.
  const QString program = arguments.isEmpty() ? QStringLiteral("tavelin") : QFileInfo(arguments.first()).fileName();
  const auto mistake = [&](const QString& what) {
    return CommandLine{Request::mistake, {}, program + QStringLiteral(": ") + what +
                                                 QStringLiteral("\nTry '") + program + QStringLiteral(" --help'.\n")};
  };
  if (!parser.parse(arguments)) return mistake(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return mistake(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(help)) {
    // Without an application object the parser cannot know the program's name.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), program);
    return {Request::help, {}, text + filesParagraph(files)};
  }
  if (parser.isSet(showVersion)) return {Request::version, {}, version + QLatin1Char('\n')};
  if (parser.isSet(check)) {
    const QStringList checked = parser.values(check);
    // The parser accepts an option more than once, so "--check a --check b" gives two values, and
    // that is refused rather than checking only one. A --check without FILE already fails in parse
    // above, so first() always has a value here.
    if (checked.size() > 1) return mistake(QStringLiteral("--check takes one file."));
    return {Request::check, checked.first(), {}};
  }
  // This line is reached only without --help, --version and --check.
  if (parser.isSet(show) && parser.isSet(settings)) return mistake(QStringLiteral("--show and --settings exclude each other."));
  if (parser.isSet(show)) return {Request::show, {}, {}};
  if (parser.isSet(settings)) return {Request::settings, {}, {}};
  // With no option, the default CommandLine is returned, whose request is run.
  return {};
}

CommandLine CommandLine::parse(int argc, char** argv, const QString& version, const Files& files) {
  QStringList arguments;
  // Each argument is decoded with the locale's 8-bit encoding, as the process received it.
  for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
  return parse(arguments, version, files);
}

}  // namespace tavelin::app
