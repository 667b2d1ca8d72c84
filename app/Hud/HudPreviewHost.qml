import QtQuick

// A small rounded card showing a live miniature of the capsule, shrunk to fit.
Rectangle {
    id: card
    objectName: "PreviewCard"

    // The capsule, placed here by the C++ host.
    property Item content: null
    readonly property real fit: content && content.width > 0 && content.height > 0
                                ? Math.min(1, (card.width - 24) / content.width, (card.height - 12) / content.height) : 1

    implicitHeight: 84
    radius: 8
    color: "#FF4E6570"
    clip: true

    Item {
        objectName: "ViewBox"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        enabled: false
    }

    onContentChanged: if (content) {
        content.anchors.centerIn = content.parent;
        content.scale = Qt.binding(() => card.fit);
    }
}
