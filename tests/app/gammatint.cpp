// Tints every display through the gamma backend (with the argument "grey", turns greyscale on
// through its backend too), says so on its output, and once its event loop ends (SIGINT, SIGTERM
// or SIGHUP through the program's quit) restores them, as the display controller does when the
// program quits.

#include "app/startup.h"
#include "display/macgammadisplaycontrol.h"
#include "display/macgrayscaledisplaycontrol.h"
#include "sysapi/displays.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    startup::quitOnTerminationSignals();

    quint32 count = 0;
    sysapi::displays::onlineDisplayList(0, nullptr, &count);
    QList<sysapi::displays::DisplayNumber> numbers(int(count), 0);
    sysapi::displays::onlineDisplayList(count, numbers.data(), &count);
    numbers.resize(int(count));

    MacGammaDisplayControl gamma;
    const DisplayEffects effects = DisplayEffect::Brightness | DisplayEffect::Temperature;
    DisplayRequest night;
    night.temperature = 3400;
    QList<DisplayTarget> targets;
    int tinted = 0;
    for (const auto n : numbers) {
        targets.append({QString(), QString::number(n)});
        tinted += gamma.apply(targets.last(), night, effects) ? 1 : 0;
    }
    MacGrayscaleDisplayControl grey;
    const bool greyToo = app.arguments().contains(QStringLiteral("grey"));
    if (greyToo)
        std::printf("grey %d\n", grey.apply(targets.first(), night, DisplayEffect::Grayscale) ? 1 : 0);
    std::printf("tinted %d\n", tinted);
    std::fflush(stdout);

    const int code = QGuiApplication::exec();

    int restored = 0;
    for (const auto& target : targets)
        restored += gamma.restore(target, effects) ? 1 : 0;
    if (greyToo)
        std::printf("grey off %d\n", grey.restore(targets.first(), DisplayEffect::Grayscale) ? 1 : 0);
    std::printf("restored %d\n", restored);
    std::fflush(stdout);
    return code;
}
