import QtQuick
import Pelkovox.Look

// A compact two-state button of the history's bars.
ToggleButton {
    font.pixelSize: 12
    leftPadding: 9
    rightPadding: 9
    topPadding: 4
    bottomPadding: 4
}
