import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The subtitle language popover: what subtitles show, the spoken languages heard, and the
// translation target with its readiness. The C++ controls fill every list and hear every choice.
Item {
    id: root
    objectName: "Root"

    property string title
    property string fromHeading
    property string toHeading
    property bool closeVisible: false
    property string closeName
    property var modeNames: []
    property int modeIndex: 0
    property var sourceRows: []
    property var targetItems: []
    property int targetIndex: 0
    // "ready", "downloading" or "" (no indicator).
    property string indicatorKind
    property string indicatorText
    property string statusText
    property string statusAction

    signal closeClicked()
    signal modeActivated(int index)
    signal sourceToggled(string code, bool checked)
    signal targetActivated(int index)
    signal statusActionClicked()

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    implicitWidth: 300 + 2 * 14
    implicitHeight: panel.implicitHeight + 2 * 12

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        implicitHeight: 1
        color: root.brush("SeparatorBrush")
    }
    component Heading: Text {
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: 600
        color: root.brush("CaptionBrush")
    }

    Rectangle {
        anchors.fill: parent
        radius: Look.radii.PanelRadius
        gradient: Look.brushes.PanelBrush
        border.width: 1
        border.color: root.brush("SeparatorBrush")
    }

    ColumnLayout {
        id: panel
        x: 14
        y: 12
        width: 300
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                objectName: "Title"
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: 13
                font.weight: 600
                color: root.brush("TitleBrush")
                verticalAlignment: Text.AlignVCenter
            }
            Controls.Button {
                objectName: "Close"
                visible: root.closeVisible
                text: "✕"
                font.pixelSize: 13
                leftPadding: 6
                rightPadding: 6
                topPadding: 2
                bottomPadding: 2
                Accessible.name: root.closeName
                Controls.ToolTip.text: root.closeName
                Controls.ToolTip.visible: hovered
                contentItem: Text {
                    text: "✕"
                    font.pixelSize: 13
                    color: root.brush("TitleBrush")
                }
                background: Rectangle {
                    radius: Look.radii.RowRadius
                    color: root.brush("HoverBrush")
                }
                onClicked: root.closeClicked()
            }
        }

        ComboBox {
            objectName: "ModePicker"
            Layout.alignment: Qt.AlignRight
            Layout.minimumWidth: 200
            model: root.modeNames
            currentIndex: root.modeIndex
            onActivated: (index) => {
                root.modeActivated(index);
                currentIndex = Qt.binding(() => root.modeIndex);
            }
        }

        Divider {}
        Heading { text: root.fromHeading }

        ColumnLayout {
            objectName: "SourceLanguages"
            Layout.fillWidth: true
            spacing: 2
            Repeater {
                model: root.sourceRows
                RowLayout {
                    required property var modelData
                    objectName: "SourceRow_" + modelData.code
                    Layout.fillWidth: true
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: modelData.label
                        font.pixelSize: 13
                        color: root.brush("ItemBrush")
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.Wrap
                    }
                    CheckBox {
                        objectName: "SourceCheck_" + modelData.code
                        Layout.alignment: Qt.AlignRight
                        checked: modelData.checked
                        enabled: modelData.enabled
                        Accessible.name: modelData.label
                        onToggled: root.sourceToggled(modelData.code, checked)
                    }
                }
            }
        }

        Divider {}
        Heading { text: root.toHeading }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                spacing: 8
                ComboBox {
                    objectName: "TargetPicker"
                    Layout.minimumWidth: 160
                    model: root.targetItems
                    currentIndex: root.targetIndex
                    onActivated: (index) => {
                        root.targetActivated(index);
                        currentIndex = Qt.binding(() => root.targetIndex);
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "ReadyCheck"
                    visible: root.indicatorKind === "ready"
                    Layout.alignment: Qt.AlignVCenter
                    text: "✓"
                    font.pixelSize: 15
                    font.weight: 700
                    color: "#FF32CD32"
                    Accessible.name: root.indicatorText
                    Controls.ToolTip.text: root.indicatorText
                }
                Rectangle {
                    id: dot
                    objectName: "DownloadingDot"
                    visible: root.indicatorKind === "downloading"
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 8
                    implicitHeight: 8
                    radius: 4
                    color: "#FF808080"
                    Accessible.name: root.indicatorText
                    Controls.ToolTip.text: root.indicatorText
                    Timer {
                        interval: 700
                        repeat: true
                        running: dot.visible
                        onRunningChanged: if (!running) dot.opacity = 1
                        onTriggered: dot.opacity = dot.opacity === 1 ? 0.35 : 1
                    }
                }
            }
            ColumnLayout {
                visible: root.statusText !== ""
                Layout.fillWidth: true
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    objectName: "TargetStatus"
                    Layout.fillWidth: true
                    text: root.statusText
                    font.pixelSize: 12
                    color: root.brush("CaptionBrush")
                    wrapMode: Text.Wrap
                }
                Controls.Button {
                    objectName: "TargetStatusAction"
                    visible: root.statusAction !== ""
                    font.pixelSize: 12
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 3
                    bottomPadding: 3
                    contentItem: Text {
                        text: root.statusAction
                        font.pixelSize: 12
                        color: root.brush("CaptionBrush")
                    }
                    background: Rectangle {
                        radius: Look.radii.RowRadius
                        color: root.brush("HoverBrush")
                    }
                    onClicked: root.statusActionClicked()
                }
            }
        }
    }
}
