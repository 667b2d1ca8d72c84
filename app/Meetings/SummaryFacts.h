#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/MeetingSummaryPasses.h"

// The summary's fact layer on the program's side: the facts the core read from one window become
// living entries (fresh ids, evidence with time offsets, empty supersession links), and the facts
// still current are read back from a merged layer. Stateless; inputs are never changed.
namespace SummaryFacts {

nlohmann::json Living(const nlohmann::json& parsedFacts, const QList<CoreBridge::MeetingLineRef>& lineEnds);
// The same text for a JSON text, else null.
nlohmann::json Words(const nlohmann::json& node);
// Copies of the layer's facts that nothing superseded; an empty or unreadable layer has none.
nlohmann::json Current(const QString& factLayerText);

}  // namespace SummaryFacts
