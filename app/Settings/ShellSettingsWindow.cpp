#include "Settings/ShellSettingsWindow.h"
