import QtQuick

// The window's content: the capsule (inserted by the C++ window as the first child) under two
// edge handles that widen it.
Item {
    id: root
    objectName: "Root"

    signal edgePressed(int edge, real screenX)
    signal edgeDoubleClicked()
    signal edgeMoved(real screenX)
    signal edgeReleased()

    component EdgeHandle: MouseArea {
        id: handle
        property int edge
        width: 8
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.SizeHorCursor
        onPressed: (mouse) => root.edgePressed(handle.edge, handle.mapToGlobal(mouse.x, mouse.y).x)
        onDoubleClicked: root.edgeDoubleClicked()
        onPositionChanged: (mouse) => root.edgeMoved(handle.mapToGlobal(mouse.x, mouse.y).x)
        onReleased: root.edgeReleased()
        onCanceled: root.edgeReleased()
    }

    EdgeHandle {
        objectName: "LeftEdge"
        edge: 0
        anchors.left: parent.left
    }
    EdgeHandle {
        objectName: "RightEdge"
        edge: 1
        anchors.right: parent.right
    }
}
