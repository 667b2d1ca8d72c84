import QtQuick

// One bar per shown step: the current one wide, those still to come faint.
Row {
    id: dots
    property int current: 0
    property int total: 0

    spacing: 6

    Repeater {
        model: dots.total
        Rectangle {
            required property int index
            readonly property int number: index + 1
            objectName: "Bar" + number
            anchors.verticalCenter: parent.verticalCenter
            width: number === dots.current ? 26 : 14
            height: 5
            radius: 3
            color: number > dots.current ? Kit.brush("SeparatorBrush") : Kit.brush("PanelBorderBrush")
            opacity: number > dots.current ? 0.6 : 1
        }
    }
}
