import QtQuick

// A dot before its content, a little below the first line's top: 6 below the 1 every row's icon
// keeps from the top.
Row {
    default property alias content: holder.data
    spacing: 8

    Rectangle {
        y: 7
        width: 4
        height: 4
        radius: 2
        color: Kit.brush("HintBrush")
    }
    Item {
        id: holder
        width: parent.width - 12
        height: childrenRect.height
    }
}
