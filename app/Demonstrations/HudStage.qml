import QtQuick

// The framed stage of a lesson that shows the program's real HUD capsule, scaled down to fit but
// never up. The stage places the capsule into "ViewBox".
Rectangle {
    id: stage
    objectName: "HudStage"
    property Item content: null
    property bool interactive: false
    readonly property real fit: content && content.width > 0 && content.height > 0
                                ? Math.min(1, (stage.width - 24) / content.width, (stage.height - 12) / content.height) : 1

    implicitHeight: 100
    radius: 8
    color: "#FF5B6570"
    clip: true

    Item {
        objectName: "ViewBox"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        enabled: stage.interactive
    }

    onContentChanged: if (content) {
        content.anchors.centerIn = content.parent;
        content.scale = Qt.binding(() => stage.fit);
    }
}
