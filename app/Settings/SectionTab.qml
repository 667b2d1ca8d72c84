import QtQuick
import Pelkovox.Look

// One button of a section's tab strip: the chosen tab in the selection colour, the others faint.
ToggleButton {
    font.pixelSize: 12
    leftPadding: 14
    rightPadding: 14
    topPadding: 4
    bottomPadding: 4
}
