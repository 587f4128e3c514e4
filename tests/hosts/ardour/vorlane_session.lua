-- Driving Ardour 7 headless (ardour7-lua) from a test: a session in a folder, a MIDI track with
-- an LV2 instrument, a MIDI region of given notes, plug-in parameters and presets, save, close,
-- reopen, export to WAV. Load it from a script run by ardour7-lua:
--
--   local session = dofile("/path/to/tests/hosts/ardour/vorlane_session.lua")
--   session.start_engine()
--   session.create("/tmp/x/synth", "synth", 48000)
--   local track = session.add_instrument_track("Synth", "urn:vorlane:lv2:synth")
--   session.set_parameter(track, "Cutoff", 4.5)
--   session.add_region_with_notes(track, 2.0, { { key = 57, start = 0.2, length = 0.4, velocity = 100 } })
--   session.export_wav("/tmp/x/synth.wav", 0, 2.0)
--   session.close()
--
-- Times are in seconds from the session start; parameters are named by the labels Ardour shows
-- (the LV2 port names: "Cutoff", "Filter Mode"). Every function raises a Lua error when Ardour
-- refuses, so ardour7-lua ends with status 1 and the message. A mistake of the script's own (a
-- plug-in, control, preset or file Ardour cannot have) is raised as "usage error: ...": running
-- the script again cannot help, whereas Ardour's own mishaps (see the test's runner) can pass.
--
-- The engine is Ardour's JACK backend on the server JACK_DEFAULT_SERVER names (Debian's Ardour
-- has no dummy backend); the test starts that server.

local M = { _exports = {} }

-- Whether `condition` holds within `seconds`, looked at every 10 ms.
local function eventually(condition, seconds)
	local waited = 0
	while not condition() do
		if waited >= seconds then return false end
		ARDOUR.LuaAPI.usleep(10000)
		waited = waited + 0.01
	end
	return true
end

local function usage(condition, message)
	if not condition then error("usage error: " .. message, 2) end
	return condition
end

local function wait_until(what, condition, seconds)
	if not eventually(condition, seconds) then error("timed out waiting for " .. what, 2) end
end

-- ardour7-lua has no event loop of its own: what Ardour's threads hand to the "GUI" thread runs
-- at once in their own thread, beside this script. After each step that sets such work going
-- (a track, a recording), the script waits for it to die down before the next.
local function settle(seconds)
	ARDOUR.LuaAPI.usleep(math.floor(seconds * 1000000))
end

local function samples(seconds)
	return math.floor(seconds * Session:nominal_sample_rate() + 0.5)
end

function M.start_engine()
	assert(AudioEngine:set_backend("JACK", "", ""), "no JACK backend")
end

function M.create(folder, name, rate)
	assert(create_session(folder, name, rate), "cannot create a session in " .. folder)
end

function M.open(folder, name)
	assert(load_session(folder, name), "cannot open the session " .. name .. " in " .. folder)
end

function M.save()
	-- snapshot name "" (the session's own), not a template, not pending, not switching
	assert(Session:save_state("", false, false, false, false, false) == 0, "cannot save the session")
end

function M.close()
	close_session()
	M._exports = {}
end

-- A MIDI track (one MIDI input, stereo out) with the LV2 instrument `uri`; returns the track.
function M.add_instrument_track(name, uri)
	local info = ARDOUR.LuaAPI.new_plugin_info(uri, ARDOUR.PluginType.LV2)
	usage(not info:isnil(), "Ardour does not know the LV2 plug-in " .. uri .. " (LV2_PATH?)")
	local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
		ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1, name,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
	assert(tracks:size() == 1, "cannot add the track " .. name)
	local track = tracks:front()
	assert(not track:the_instrument():isnil(), "the track has no instrument")
	-- Ardour connects the outputs to the master bus from a thread of its own; JACK calls made
	-- meanwhile from here can garble the client's requests (ardour7-lua runs cross-thread calls
	-- in place), so nothing else happens until that is done. Now and then it does not happen
	-- at all: then the outputs are connected here, once that thread has long gone quiet.
	local output = track:output()
	local function connected() return output:nth(0):connected() and output:nth(1):connected() end
	if not eventually(connected, 5) then
		local master = Session:master_out():input()
		for i = 0, 1 do
			if not output:nth(i):connected() then
				assert(output:connect(output:nth(i), master:nth(i):name(), nil) == 0,
					"cannot connect the track to the master bus")
			end
		end
		wait_until("the track's outputs to be connected", connected, 5)
	end
	settle(0.5)
	return track
end

-- A track of the open session by name (after reopening).
function M.track(name)
	local route = Session:route_by_name(name)
	usage(not route:isnil(), "no track " .. name)
	return route:to_track()
end

local function instrument(track)
	local insert = track:the_instrument():to_insert()
	assert(not insert:isnil(), "the track's instrument is not a plug-in")
	return insert, insert:plugin(0)
end

-- Calls visit(port index, ordinal among the control ports, label) for each control input.
local function each_control_input(plugin, visit)
	local ordinal = 0
	for port = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_control(port) then
			if plugin:parameter_is_input(port) then
				if visit(port, ordinal, plugin:parameter_label(port)) then return end
			end
			ordinal = ordinal + 1
		end
	end
end

local function control_by_label(plugin, label)
	local found
	each_control_input(plugin, function(port, ordinal, name)
		if name == label then
			found = ordinal
			return true
		end
	end)
	usage(found, "the instrument has no control input " .. label)
	return found
end

function M.set_parameter(track, label, value)
	local insert, plugin = instrument(track)
	assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, control_by_label(plugin, label), value),
		"cannot set " .. label)
end

function M.parameter(track, label)
	local insert, plugin = instrument(track)
	local value = ARDOUR.LuaAPI.get_plugin_insert_param(insert, control_by_label(plugin, label), false)
	return value
end

-- Prints one line per control input, "parameter <tag> <port index> <label> = <value>", for a
-- test to read from Ardour's output.
function M.print_parameters(track, tag)
	local insert, plugin = instrument(track)
	each_control_input(plugin, function(port, ordinal, label)
		local value = ARDOUR.LuaAPI.get_plugin_insert_param(insert, ordinal, false)
		print(string.format("parameter %s %d %s = %.9g", tag or "-", port, label, value))
	end)
end

-- Loads the LV2 preset `uri` (one Ardour found for the instrument: lv2:appliesTo, on LV2_PATH).
-- A preset carries port values and, through the plug-in's state, its properties (path
-- parameters such as a patch file): Ardour 7's Lua has no call that sets an LV2 property
-- directly, so a preset is how a script sets one.
function M.load_preset(track, uri)
	local _, plugin = instrument(track)
	local preset = plugin:preset_by_uri(uri)
	usage(preset and preset.valid, "Ardour has no preset " .. uri .. " for " .. plugin:name())
	assert(plugin:load_preset(preset), "cannot load the preset " .. uri)
end

-- Ardour's Lua can fill a MIDI region but not make one, so the region is recorded: the track
-- records one note from Ardour's own virtual keyboard port, then the region is moved to the
-- session start, given `length` seconds and the notes { key, start, length, velocity } (seconds
-- from the session start; velocity 100 when left out). Returns the region.
function M.add_region_with_notes(track, length, notes)
	local keyboard
	local _, ports = Session:engine():get_ports(ARDOUR.DataType("midi"), ARDOUR.PortList())
	for port in ports[2]:iter() do
		if port:name() == "x-virtual-keyboard" then keyboard = port:to_asyncmidiport() end
	end
	assert(keyboard and not keyboard:isnil(), "Ardour has no virtual keyboard port")
	local input = track:input()
	input:disconnect_all(nil)
	assert(input:connect(input:nth(0), keyboard:name(), nil) == 0, "cannot connect the keyboard to the track")
	wait_until("the keyboard connection", function() return keyboard:connected() end, 5)

	local regions_before = track:playlist():n_regions()
	track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
	Session:goto_start(false)
	Session:maybe_enable_record(false)
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	wait_until("recording", function() return Session:actively_recording() end, 10)
	local message = C.ByteVector()
	message:add({ 0x90, 60, 100 })
	keyboard:write(message:to_array(), 3, 0)
	ARDOUR.LuaAPI.usleep(100000)
	message:clear()
	message:add({ 0x80, 60, 0 })
	keyboard:write(message:to_array(), 3, 0)
	ARDOUR.LuaAPI.usleep(100000)
	Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	wait_until("the transport to stop", function() return Session:transport_stopped() end, 10)
	Session:disable_record(false, false)
	track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
	input:disconnect_all(nil)
	wait_until("the recorded region", function() return track:playlist():n_regions() > regions_before end, 10)
	settle(1)  -- the capture's own undo step ends after the region appears: edits before it are lost

	local region
	for r in track:playlist():region_list():iter() do region = r:to_midiregion() end
	assert(region and not region:isnil(), "no MIDI region recorded")
	region:set_position(Temporal.timepos_t(0))
	region:set_length(Temporal.timecnt_t(samples(length)))

	local model = region:model()
	local edit = model:new_note_diff_command("notes of the test")
	for note in ARDOUR.LuaAPI.note_list(model):iter() do edit:remove(note) end
	local map = Temporal.TempoMap.read()
	for _, n in ipairs(notes) do
		local from = map:quarters_at_sample(samples(n.start))
		local to = map:quarters_at_sample(samples(n.start + n.length))
		edit:add(ARDOUR.LuaAPI.new_noteptr(0, from, to - from, n.key, n.velocity or 100))
	end
	model:apply_command(Session, edit)
	return region
end

-- The export format: 32-bit float WAV at the session rate, no dither, no normalising, so that
-- a test reads what the master bus carried. Ardour finds export presets in the user's config
-- folder (the test points XDG_CONFIG_HOME at a folder of its own); this one uses the float
-- format Ardour ships ("BWAV 32float Export").
local kFloatWavPreset = "5b3e9c0e-7d61-4c1e-9a57-0e6c2f6a7f10"

local function install_float_wav_preset()
	local folder = ARDOUR.user_config_directory(-1) .. "/export"
	os.execute("mkdir -p '" .. folder .. "'")
	local file = assert(io.open(folder .. "/vorlane-test-float-wav.preset", "w"))
	file:write([[<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="]] .. kFloatWavPreset .. [[" name="Vorlane test: WAV float">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="0"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="1"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
]])
	file:close()
end

-- Exports the master bus from `from` to `to` seconds into `path` (a .wav file name).
function M.export_wav(path, from, to)
	local folder, name = path:match("^(.*)/([^/]+)%.wav$")
	usage(folder, "export_wav wants a path ending in .wav: " .. path)
	install_float_wav_preset()
	-- A fresh export object each time (one used twice writes an empty file the second time),
	-- kept until the session closes: Ardour 7.3 can corrupt its heap when one is collected
	-- while the session goes on.
	local export = Session:simple_export()
	table.insert(M._exports, export)
	assert(export:set_preset(kFloatWavPreset), "Ardour did not load the export preset")
	export:set_folder(folder)
	export:set_name(name)
	export:set_range(samples(from), samples(to))
	assert(export:check_outputs(), "nothing to export")
	assert(export:run_export(), "the export failed")
end

return M
