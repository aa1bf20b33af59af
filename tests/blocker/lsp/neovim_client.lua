-- Drives bw --lsp from Neovim's own client, as a user's configuration
-- would start it, and writes what the editor received, one fact a line,
-- to the file named by BW_RESULTS. Neovim 0.7's client: start_client,
-- buf_attach_client, request_sync, formatting_sync.
local results = {}
local function note(text) table.insert(results, text) end

local function main()
  vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('BW_PROGRAM')))
  local buf = vim.api.nvim_get_current_buf()
  vim.bo[buf].expandtab = true
  vim.bo[buf].shiftwidth = 3
  vim.bo[buf].softtabstop = -1
  local id = vim.lsp.start_client({
    name = 'bw',
    cmd = {os.getenv('BW_PATH'), '--lsp'},
    root_dir = vim.fn.getcwd(),
  })
  vim.lsp.buf_attach_client(buf, id)
  local client = vim.lsp.get_client_by_id(id)

  local function diagnostics(heading)
    note(heading)
    for _, d in ipairs(vim.diagnostic.get(buf)) do
      note(string.format('  line %d column %d: %s', d.lnum + 1, d.col + 1, d.message))
    end
  end
  local function folds_and_symbols()
    local params = {textDocument = vim.lsp.util.make_text_document_params(buf)}
    local folds = client.request_sync('textDocument/foldingRange', params, 5000, buf)
    for _, f in ipairs(folds.result) do
      note(string.format('  fold %d-%d', f.startLine + 1, f.endLine + 1))
    end
    local symbols = client.request_sync('textDocument/documentSymbol', params, 5000, buf)
    for _, s in ipairs(symbols.result) do
      note(string.format('  symbol %s %s lines %d-%d', s.detail, s.name,
                         s.range.start.line + 1, s.range['end'].line + 1))
    end
  end
  local function buffer(heading)
    note(heading)
    for _, line in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
      note('  |' .. line)
    end
  end

  vim.wait(5000, function() return #vim.diagnostic.get(buf) > 0 end, 10)
  diagnostics('opened:')
  folds_and_symbols()
  -- Formatting a program with nesting errors changes nothing.
  vim.lsp.buf.formatting_sync(nil, 5000)
  buffer('formatted with errors:')

  -- ENDIF typed before the ENDDO closes the IF.
  vim.api.nvim_buf_set_lines(buf, 6, 6, false, {'ENDIF'})
  vim.wait(5000, function() return #vim.diagnostic.get(buf) == 0 end, 10)
  diagnostics('after ENDIF:')
  folds_and_symbols()
  vim.lsp.buf.formatting_sync(nil, 5000)
  buffer('formatted:')
end

local ok, problem = pcall(main)
if not ok then note('failed: ' .. tostring(problem)) end
vim.fn.writefile(results, os.getenv('BW_RESULTS'))
vim.cmd('qa!')
