import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The recognition model's preparation: both bars, the resource's status and failure, and the
// retry (Enter) and cancel (Escape) buttons.
Rectangle {
    id: surface
    objectName: "Surface"

    signal retryClicked()
    signal cancelClicked()

    component Bar: ProgressBar {
        from: 0
        to: 1
        Layout.fillWidth: true
    }

    width: 500
    implicitHeight: stack.implicitHeight + 40
    color: Look.brushes.ContentBrush
    focus: true
    Keys.onReturnPressed: if (retry.visible) surface.retryClicked()
    Keys.onEnterPressed: if (retry.visible) surface.retryClicked()
    Keys.onEscapePressed: surface.cancelClicked()

    ColumnLayout {
        id: stack
        x: 20
        y: 20
        width: surface.width - 40
        spacing: 14

        TextBlock {
            objectName: "Headline"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: 600
            color: Look.brushes.HeadingBrush
        }
        TextBlock {
            objectName: "Explanation"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Look.brushes.CaptionBrush
        }
        Bar {
            objectName: "Overall"
            Layout.preferredHeight: 6
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: card.implicitHeight + 20
            color: Look.brushes.CardBrush
            radius: Look.radii.RowRadius

            ColumnLayout {
                id: card
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    TextBlock {
                        objectName: "ResourceTitle"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: 500
                        color: Look.brushes.ItemBrush
                    }
                    TextBlock {
                        objectName: "ResourceStatus"
                        font.pixelSize: 12
                        color: Look.brushes.ShortcutBrush
                    }
                }
                Bar {
                    objectName: "ResourceBar"
                    Layout.preferredHeight: 4
                }
                TextBlock {
                    objectName: "ResourceDetail"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Look.brushes.HintBrush
                }
                TextBlock {
                    objectName: "Failure"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    visible: false
                    font.pixelSize: 12
                    color: Look.brushes.DangerBrush
                }
            }
        }
        TextBlock {
            objectName: "OnceNote"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Look.brushes.HintBrush
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                id: retry
                objectName: "Retry"
                visible: false
                onClicked: surface.retryClicked()
            }
            Button {
                objectName: "Cancel"
                onClicked: surface.cancelClicked()
            }
        }
    }
}
