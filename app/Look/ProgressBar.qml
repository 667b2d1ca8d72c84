import QtQuick
import QtQuick.Controls.Basic as Controls

// A progress bar in the program's look: the accent fills a dark track, from the left as far as the
// value goes, or as a short segment running across while the end is unknown.
Controls.ProgressBar {
    id: bar

    padding: 0
    background: Rectangle {
        objectName: "Track"
        implicitWidth: 200
        implicitHeight: 4
        radius: 2
        color: Look.brushes.LevelTrackBrush
    }
    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 4
        clip: true

        Rectangle {
            objectName: "Fill"
            visible: !bar.indeterminate
            width: bar.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Look.colors.SystemAccentColor
        }
        Rectangle {
            objectName: "Running"
            visible: bar.indeterminate
            width: parent.width * 0.3
            height: parent.height
            radius: 2
            color: Look.colors.SystemAccentColor

            NumberAnimation on x {
                running: bar.indeterminate && bar.visible
                from: -bar.availableWidth * 0.3
                to: bar.availableWidth
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
