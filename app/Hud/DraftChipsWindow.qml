import QtQuick

// The live draft as chips in a row; the C++ window gives the chips and the row's offset.
Item {
    id: root
    objectName: "DraftChips"

    property var chips: []
    property real rowOffset: 0
    property bool slides: false
    property color chipBackground: "#BF000000"
    property bool darkText: false
    property string viewportName
    // The share of the viewport's width over which its left edge fades, 0 when the row fits.
    property real fade: 0

    implicitHeight: 32

    Item {
        id: viewport
        objectName: "ChipsViewport"
        anchors.fill: parent
        anchors.margins: 4
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        clip: true
        enabled: false
        Accessible.name: root.viewportName

        // Where the row's left edge fades, the fade draws it instead.
        readonly property real fadeWidth: root.fade * width
        Item {
            x: viewport.fadeWidth
            width: viewport.width - viewport.fadeWidth
            height: viewport.height
            clip: true
            Item {
                id: chipsContent
                x: -viewport.fadeWidth
                width: viewport.width
                height: viewport.height
                Item {
                    objectName: "ChipsCanvas"
                    height: 24
                    x: root.rowOffset
                    Behavior on x {
                        enabled: root.slides
                        NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
                    }
                    Repeater {
                        model: root.chips
                        Rectangle {
                            id: chip
                            required property var modelData
                            x: chip.modelData.x
                            width: chip.modelData.width
                            height: 24
                            radius: 6
                            clip: true
                            color: root.chipBackground
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                x: 8
                                text: chip.modelData.text
                                font.pixelSize: 13
                                color: root.darkText ? (chip.modelData.confirmed ? "#D9000000" : "#8C000000")
                                                     : (chip.modelData.confirmed ? "#FFFFFFFF" : "#8CFFFFFF")
                            }
                        }
                    }
                }
            }
        }
        LeftEdgeFade {
            objectName: "ChipsFade"
            source: chipsContent
            width: viewport.fadeWidth
            height: viewport.height
        }
    }
}
