#include "Shell/ShellSettingsWindow.h"
