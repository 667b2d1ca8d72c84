#include "Web/UpdateFeedKeys.h"

namespace UpdateFeedKeys {

QStringList Keys() { return {QStringLiteral("e26b89ac3a8057d2ee27ddc03acc04f72baeff18e4af3c59b98d8782bfda4198")}; }

}  // namespace UpdateFeedKeys
