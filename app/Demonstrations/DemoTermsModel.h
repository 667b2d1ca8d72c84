#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

#include "Foundation/Stores/TermPresetStore.h"
#include "Foundation/Strings.h"

// The terms lesson's presets: the real built-in presets and the core's real rules, over a private
// user folder "pelko-demo-terms-<32 hex digits>" in the temporary folder that is deleted with the
// model, so that the user's own presets are never touched.
class DemoTermsModel {
 public:
  struct Choice {
    QString Id;
    QString Name;
    bool operator==(const Choice&) const = default;
  };
  struct Term {
    QString Text;
    QString Heard;
    bool operator==(const Term&) const = default;
  };

  // Null folders: the program's "TermPresets" folder and the system's temporary folder.
  explicit DemoTermsModel(const QString& builtInFolder = {}, const QString& temporaryFolder = {});
  ~DemoTermsModel();
  DemoTermsModel(const DemoTermsModel&) = delete;
  DemoTermsModel& operator=(const DemoTermsModel&) = delete;

  const QString& Folder() const { return store_.UserFolder(); }
  // A built-in preset is named in the interface's language, as the settings name it.
  QList<Choice> Presets(const Strings& strings) const;
  const QString& SelectedId() const { return selectedId_; }
  // Only an id the model knows is taken.
  void Select(const QString& id);
  std::optional<nlohmann::json> Selected() const;
  QString SelectedName(const Strings& strings) const;
  bool IsEditable() const;
  QList<Term> Terms() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  bool Create(const QString& name);
  bool CopySelected(const QString& name);
  bool Rename(const QString& name);
  bool AddExampleTerm();
  bool RemoveTerm(const QString& text);
  QString Apply(const QString& text, const QString& language) const;
  void Reset();
  void Dispose();

 private:
  std::vector<nlohmann::json> AllById() const;
  bool SaveNew(nlohmann::json preset);
  bool SaveSelected(nlohmann::json preset);
  bool Save(const nlohmann::json& preset);

  TermPresetStore store_;
  QString generalId_;
  QString selectedId_;
  bool enabled_ = true;
};
