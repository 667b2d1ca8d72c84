#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/Strings.h"
#include "Shell/Surfaces/SurfaceWindows.h"

class OverlayPresenter;
class QWindow;

// Shows every overlay surface the core names, each in its own window through a fresh overlay
// presenter, and four seconds later reports how many frames each rendered and what a snapshot of
// it shows. The windows stay on screen afterwards. UI thread only.
class SurfaceParade : public QObject {
  Q_OBJECT

 public:
  static constexpr int MeasureAfterSeconds = 4;
  using Writer = std::function<void(const QString& line)>;

  ~SurfaceParade() override;

  // Starts the parade and returns at once; the measurement follows on a UI timer. Snapshots go to
  // `shot` + "." + surface + ".bmp" ("surface" when none). The parade belongs to the application
  // and goes when it quits; whoever ends it earlier deletes it.
  static SurfaceParade* Run(const Strings& strings, const std::optional<QString>& shot, Writer write,
                            std::function<void()> done,
                            SurfaceWindows::Factories factories = SurfaceWindows::ProgramFactories());

  // Counts the frames the window renders from now on, for as long as it lives; a window of no
  // scene graph renders none.
  static std::function<int()> Frames(QWindow& window);

 private:
  struct Shown {
    QString Surface;
    QString Presentation;
    std::function<int()> Frames;
    QWindow* Window = nullptr;
  };

  SurfaceParade(std::optional<QString> shot, Writer write, std::function<void()> done);
  void Start(const Strings& strings, SurfaceWindows::Factories factories);
  void Measure();

  std::optional<QString> shot_;
  Writer write_;
  std::function<void()> done_;
  std::vector<std::unique_ptr<OverlayPresenter>> presenters_;
  std::vector<Shown> shown_;
};
