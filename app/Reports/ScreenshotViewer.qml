import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// One screenshot in full size, unscaled, scrolling when it is larger than the window.
Rectangle {
    id: viewer
    objectName: "Surface"

    property string source: ""

    signal escapePressed()

    color: Look.brushes.ContentBrush
    focus: true
    Keys.onEscapePressed: viewer.escapePressed()

    Controls.ScrollView {
        anchors.fill: parent
        anchors.margins: 20
        contentWidth: shot.implicitWidth
        contentHeight: shot.implicitHeight
        Controls.ScrollBar.horizontal.policy: Controls.ScrollBar.AsNeeded
        Image {
            id: shot
            objectName: "ScreenshotFull"
            source: viewer.source
        }
    }
}
