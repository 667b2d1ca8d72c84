import QtQuick
import QtQuick.Controls.Basic as Controls

// A slider in the program's look: the travelled part of the groove and the handle are the accent.
Controls.Slider {
    id: slider

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        implicitWidth: 200
        implicitHeight: 4
        width: slider.availableWidth
        height: implicitHeight
        radius: 2
        color: Look.brushes.SeparatorBrush

        Rectangle {
            objectName: "Travelled"
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Look.brushes.PanelBorderBrush
        }
    }
    handle: Rectangle {
        objectName: "Handle"
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 8
        color: Look.brushes.PanelBorderBrush
    }
}
